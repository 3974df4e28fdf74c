#include "ProgramBlock.h"

#include "Application.h"
#include "GraphicsUnits.h"
#include "StdControls.h"
#include "Unit1.h"
#include "Unit2.h"

void InitializeUnits() {
  RegisterStdControls();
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

int RunProgramBlock() {
  InitializeUnits();
  CreateForms();
  Application->Run();
  return 0;
}
