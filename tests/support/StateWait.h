#pragma once
// Waiting, with Qt's events running, for a state a test cannot bring about
// itself: a window exposed or activated, a dialog's folder listed, a modal
// window shown. Each wait lasts until its state holds or DeadlineMs has passed
// and then fails saying what it waited for and what it saw last, never
// deciding by the clock alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/Deadline.h"

class QWidget;

class TStateWait {
public:
  // Until state() holds; seen() (when given) describes what there was instead.
  static testing::AssertionResult Until(const std::string& what, const std::function<bool()>& state,
                                        const std::function<std::string()>& seen = nullptr);
  // The widget's window is shown and exposed (it may be painted on).
  static testing::AssertionResult Exposed(QWidget* widget);
  // The widget's window is exposed and the active window (keys go to it).
  static testing::AssertionResult Active(QWidget* widget);
};
