#pragma once
// A small form for the tests of one control or one form behaviour: a TForm
// owned by the application, 300 x 200 at (100, 100), holding the controls a
// test puts on it, shown when the test says so and gone with the test.
#include <gtest/gtest.h>

#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

class TFormFixture : public ::testing::Test, public TUserInput {
protected:
  void SetUp() override;
  void TearDown() override;

  // A new control of the class on the form, at the place given, in the size
  // given or else its own.
  template <class T>
  T* Add(int left, int top, int width = 0, int height = 0) {
    auto* control = new T(Form);
    control->SetParent(Form);
    if (width > 0 && height > 0) {
      control->SetBounds(left, top, width, height);
    } else {
      control->SetLeft(left);
      control->SetTop(top);
    }
    return control;
  }
  void ShowForm();

  TForm* Form = nullptr;
};
