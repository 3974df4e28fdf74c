/*
 * Builds both forms anew for each test, collects reported errors in Errors, and moves the wizard
 * on by clicking its buttons.
 */
#include "tests/ui/WizardFixture.h"

void TWizardTest::SetUp() {
  InitializeUnits();
  CreateForms();
  Application->SetOnException([this](TObject*, const Exception& E) { Errors.push_back(E.Message()); });
}

void TWizardTest::TearDown() {
  Application->SetOnException(nullptr);
  delete Form2;
  delete Form1;
  Form1 = nullptr;
  Form2 = nullptr;
  // Widgets queued with deleteLater go now, not during a later test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TWizardTest::OpenWizard() {
  Form1->Show();
  Settle();
  Click(Form1->OButton2);
  Settle();
}

void TWizardTest::TurnTo(int page) {
  if (Form2->Notebook1->PageIndex() == 0 && page > 0) Click(Form2->Button1);
  // The index is read afresh, so TurnTo(2) from page 0 clicks both buttons.
  if (Form2->Notebook1->PageIndex() == 1 && page > 1) Click(Form2->Button4);
  Settle();
  ASSERT_EQ(Form2->Notebook1->PageIndex(), page);
}
