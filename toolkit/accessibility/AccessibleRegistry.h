#pragma once
// Which accessible interface each control class gets. A class registers a
// maker (given the control's node widget) and, where some of its controls
// stay out of the tree (a bevel that only frames a picture), a test for the
// ones that are exposed. The newest registration that fits the control's
// class wins; a control of a class without one draws itself as a plain
// node, and a control that shows a Qt widget keeps Qt's own interface.
#include <QAccessibleInterface>
#include <functional>
#include <vector>
#include "Control.h"

class TAccessibleRegistry {
public:
  using TMaker = std::function<QAccessibleInterface*(QWidget* node)>;
  template <class C>
  using TExposedTest = std::function<bool(const C&)>;

  template <class C>
  static void Register(TMaker maker, TExposedTest<C> exposed = {}) {
    TEntry entry;
    entry.Fits = [](const TControl& control) { return dynamic_cast<const C*>(&control) != nullptr; };
    entry.Make = std::move(maker);
    if (exposed) entry.Exposed = [exposed](const TControl& control) { return exposed(dynamic_cast<const C&>(control)); };
    Entries().push_back(std::move(entry));
  }

  // The interface for a self-drawn control's node.
  static QAccessibleInterface* Make(QWidget* node, const TControl& control);
  static bool Exposed(const TControl& control);

private:
  struct TEntry {
    std::function<bool(const TControl&)> Fits;
    TMaker Make;
    std::function<bool(const TControl&)> Exposed;
  };
  static std::vector<TEntry>& Entries();
  static const TEntry* Find(const TControl& control);
};

// Registers the class's interface when the program starts, beside the class.
template <class C>
struct TAccessibleRegistration {
  explicit TAccessibleRegistration(TAccessibleRegistry::TMaker maker,
                                   TAccessibleRegistry::TExposedTest<C> exposed = {}) {
    TAccessibleRegistry::Register<C>(std::move(maker), std::move(exposed));
  }
};
