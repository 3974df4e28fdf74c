/*
 * Creates the form without showing it, so tests can add controls before ShowForm.
 */
#include "tests/support/FormFixture.h"

void TFormFixture::SetUp() {
  Form = new TForm(Application);
  Form->SetBounds(100, 100, 300, 200);
}

void TFormFixture::TearDown() {
  delete Form;
  Form = nullptr;
}

void TFormFixture::ShowForm() {
  Form->Show();
  Settle();
}
