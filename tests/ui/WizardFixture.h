#pragma once
// The program's two windows built as at start-up (units initialised, Form1
// and Form2 from their layouts), driven with real Qt events on the offscreen
// platform. Errors that reach the application are collected instead of shown,
// unless a test watches the real message box.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "ui/ProgramBlock.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

class TWizardTest : public ::testing::Test, public TUserInput {
protected:
  void SetUp() override;
  void TearDown() override;

  // "New Photo Album" on the shown main window.
  void OpenWizard();
  // "Continue" until the page is reached.
  void TurnTo(int page);

  std::vector<std::string> Errors;
};
