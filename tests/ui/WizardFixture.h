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
#include "Application.h"
#include "ProgramBlock.h"
#include "Unit1.h"
#include "Unit2.h"

class TWizardTest : public ::testing::Test {
public:
  // A left click in the middle of the control (or at the point given).
  static void Click(TControl* control);
  static void ClickAt(QWidget* widget, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // A key press and release on the widget that has the keyboard focus.
  static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  static void Type(const QString& text);
  // The control that has Qt's keyboard focus now.
  static TControl* FocusedControl();
  static void Settle();

protected:
  void SetUp() override;
  void TearDown() override;

  // "New Photo Album" on the shown main window.
  void OpenWizard();
  // "Continue" until the page is reached.
  void TurnTo(int page);

  std::vector<std::string> Errors;
};
