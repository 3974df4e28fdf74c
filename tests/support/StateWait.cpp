/*
 * Polls a condition while Qt's event loop runs and turns a timeout into a gtest failure that
 * carries a description of the state at that moment. The two window waits hand Until a predicate
 * and a describing function that both look at the widget afresh on each call, so the widget must
 * outlive the wait.
 */
#include "tests/support/StateWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

std::string WindowState(QWidget* widget) {
  QWidget* window = widget->window();
  QWindow* handle = window->windowHandle();
  QWidget* active = QApplication::activeWindow();
  std::string state = window->isVisible() ? "visible" : "hidden";
  state += handle && handle->isExposed() ? ", exposed" : ", not exposed";
  state += ", active window: ";
  state += active ? active->metaObject()->className() + std::string(" \"") + active->windowTitle().toStdString() + "\""
                  : "none";
  return state;
}

// The window handle is null until the native window has been created; that counts as not exposed
// yet, and the wait goes on.
bool IsExposed(QWidget* widget) {
  QWindow* handle = widget->window()->windowHandle();
  return widget->window()->isVisible() && handle && handle->isExposed();
}

}  // namespace

testing::AssertionResult TStateWait::Until(const std::string& what, const std::function<bool()>& state,
                                           const std::function<std::string()>& seen) {
  const QDeadlineTimer deadline(DeadlineMs);
  // The state is looked at before the clock: one that already holds succeeds without running an
  // event, and one reached during the last qWait still counts although the deadline has passed.
  while (!state()) {
    if (deadline.hasExpired()) {
      testing::AssertionResult failure = testing::AssertionFailure();
      failure << "waited " << DeadlineMs / 1000 << " s for " << what;
      if (seen) failure << "; saw last: " << seen();
      return failure;
    }
    // Runs the events that arrive meanwhile for a short while; the time only
    // paces the looking.
    QTest::qWait(10);
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult TStateWait::Exposed(QWidget* widget) {
  return Until(
      "the window to be exposed", [widget] { return IsExposed(widget); }, [widget] { return WindowState(widget); });
}

testing::AssertionResult TStateWait::Active(QWidget* widget) {
  return Until(
      "the window to be exposed and active",
      [widget] { return IsExposed(widget) && widget->window()->isActiveWindow(); },
      [widget] { return WindowState(widget); });
}
