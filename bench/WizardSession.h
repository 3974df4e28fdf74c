#pragma once
// For the bench programs that time the wizard from inside: the windows are
// built as at start-up, the wizard is opened from the main window and turned
// to its photo page, and a failure the application reports is printed and
// remembered. Call it once, with the QApplication alive.
#include <cstdio>
#include "toolkit/Application.h"
#include "ui/ProgramBlock.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

// Returns the flag a reported failure sets.
inline const bool& OpenWizardOnItsPhotoPage(const char* program) {
  static bool failed = false;
  InitializeUnits();
  CreateForms();
  Application->SetOnException([program](TObject*, const Exception& E) {
    std::fprintf(stderr, "%s: %s\n", program, E.Message().c_str());
    failed = true;
  });
  Form1->Show();
  Form1->OButton2->Click();
  Form2->Button1->Click();
  return failed;
}
