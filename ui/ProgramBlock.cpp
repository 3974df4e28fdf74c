#include "ProgramBlock.h"

#include "Accessibility.h"
#include "Application.h"
#include "Controls.h"
#include "Dialogs.h"
#include "GraphicsUnits.h"
#include "StdControls.h"
#include "Unit1.h"
#include "Unit2.h"

void InitializeUnits() {
  RegisterStdControls();
  RegisterDialogs();
  RegisterControls();
  TAccessibility::Install();
  RegisterGraphicsUnit();
  RegisterJpegUnit();
  RegisterGifUnit();
  RegisterGraphicExUnit();
  Unit2Initialization();
  Unit1Initialization();
}

void CreateForms() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
}

// A window that cannot be built (a damaged layout) is reported in the error
// box; the program then ends with exit code 1.
int RunProgramBlock() {
  try {
    InitializeUnits();
    CreateForms();
  } catch (const Exception& E) {
    Application->HandleException(E);
    return 1;
  }
  Application->Run();
  return 0;
}
