// The reference for start-up: a bare Qt window of the main window's size,
// ending as soon as it has painted.
#include <QApplication>
#include <QWidget>
#include "bench/FirstPaint.h"

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QWidget window;
  window.resize(234, 148);
  TFirstPaint firstPaint(&window, [] { QApplication::exit(0); });
  window.show();
  QApplication::exec();
  return firstPaint.Painted() ? 0 : 1;
}
