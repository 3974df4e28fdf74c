// Start-up to the first painted main window: the program block as velumbra
// runs it (units, application, both windows from their layouts, the loop),
// ending as soon as the main window has painted.
#include <QApplication>
#include <QTimer>
#include "bench/FirstPaint.h"
#include "toolkit/Application.h"
#include "ui/ProgramBlock.h"
#include "ui/Unit1.h"

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  InitializeUnits();
  CreateForms();
  TFirstPaint firstPaint(Form1->Handle(), [] { Application->Terminate(); });
  Application->Run();
  return firstPaint.Painted() ? 0 : 1;
}
