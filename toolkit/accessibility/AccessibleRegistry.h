#pragma once
// Which accessible interface each control class gets. A class registers a
// maker (given the control's node widget) and, where some of its controls
// stay out of the tree (a bevel that only frames a picture), a test for the
// ones that are exposed; it does so where it registers its class
// (RegisterControls), the standard controls in TAccessibility::Install. The
// newest registration that fits the control's class wins, and registering a
// class again replaces its entry in place; a control of a class without one
// draws itself as a plain node, and a control that shows a Qt widget keeps
// Qt's own interface.
#include <QAccessibleInterface>
#include <functional>
#include <typeindex>
#include <vector>
#include "toolkit/Control.h"

class TAccessibleRegistry {
public:
  using TMaker = std::function<QAccessibleInterface*(QWidget* node)>;
  template <class C>
  using TExposedTest = std::function<bool(const C&)>;

  template <class C>
  static void Register(TMaker maker, TExposedTest<C> exposed = {}) {
    TEntry entry{.Class = typeid(C),
                 .Fits = [](const TControl& control) { return dynamic_cast<const C*>(&control) != nullptr; },
                 .Make = std::move(maker),
                 .Exposed = {}};
    if (exposed)
      entry.Exposed = [exposed](const TControl& control) { return exposed(dynamic_cast<const C&>(control)); };
    Add(std::move(entry));
  }

  // The interface for a self-drawn control's node.
  static QAccessibleInterface* Make(QWidget* node, const TControl& control);
  static bool Exposed(const TControl& control);

private:
  struct TEntry {
    std::type_index Class;
    std::function<bool(const TControl&)> Fits;
    TMaker Make;
    std::function<bool(const TControl&)> Exposed;
  };
  static std::vector<TEntry>& Entries();
  static void Add(TEntry entry);
  static const TEntry* Find(const TControl& control);
};
