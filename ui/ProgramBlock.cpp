#include "ui/ProgramBlock.h"

#include "controls/Controls.h"
#include "toolkit/Application.h"
#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/dialogs/Dialogs.h"
#include "toolkit/graphics/GraphicsUnits.h"
#include "toolkit/stdctrls/StdControls.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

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
