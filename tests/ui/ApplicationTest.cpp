// The program's use of the application object: an exception escaping one of
// the wizard's handlers is reported, and the window goes on taking input.
// (The title and the error box are the application object's own, tested
// with it in tests/toolkit.)
#include "tests/ui/WizardFixture.h"

TEST_F(TWizardTest, HandlerExceptionReachesTheApplication) {
  OpenWizard();
  int clicks = 0;
  Form2->Button1->SetOnClick([&](TObject*) {
    ++clicks;
    throw EFOpenError("Cannot open file /gone.jpg");
  });
  Click(Form2->Button1);
  Click(Form2->Button1);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Errors, (std::vector<std::string>{"Cannot open file /gone.jpg", "Cannot open file /gone.jpg"}));
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 0);
}
