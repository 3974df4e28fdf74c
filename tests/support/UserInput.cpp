#include "tests/support/UserInput.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "tests/support/Deadline.h"
#include "toolkit/Control.h"
#include "toolkit/WinApi.h"

void TUserInput::Click(TControl* control) {
  ASSERT_NE(control->Widget(), nullptr);
  ClickAt(control->Widget(), control->Widget()->rect().center());
}

void TUserInput::ClickAt(QWidget* widget, QPoint point, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(widget, Qt::LeftButton, modifiers, point);
}

void TUserInput::Key(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = QApplication::focusWidget();
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

void TUserInput::Type(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  // The text counts as typed in one go, as a person types a word: a list's
  // type-ahead search that starts afresh after the keyboard input interval
  // must not see a pause where a busy machine merely held the test up.
  const int interval = QApplication::keyboardInputInterval();
  QApplication::setKeyboardInputInterval(DeadlineMs);
  QTest::keyClicks(focus, text);
  QApplication::setKeyboardInputInterval(interval);
}

TControl* TUserInput::FocusedControl() {
  // The focus may sit on an inner widget with no control of its own, so the walk climbs to the
  // nearest ancestor that has one.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (TControl* control = FindControl(w)) return control;
  return nullptr;
}

void TUserInput::Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
