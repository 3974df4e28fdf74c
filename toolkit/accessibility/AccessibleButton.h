#pragma once
// A self-drawn push button (TButton, TBitBtn, TOButton): named by its caption
// without the accelerator mark, focusable, focused, the window's default
// button, unavailable when disabled. Its press action is Space pressed and
// released on the button, run after the screen reader's call has returned:
// the button takes the same path as from the keyboard (the default-button
// and modal-result rules, errors shown by the application), and a handler
// that opens a dialog does not hold the screen reader's call open.
#include "toolkit/accessibility/AccessibleControl.h"

class TAccessibleButton : public TAccessibleControl {
public:
  // Whether the control is the button Enter clicks now.
  using TDefaultTest = bool (*)(const TControl& control);
  TAccessibleButton(QWidget* node, TDefaultTest isDefault);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

private:
  void Press();
  void Focus();

  TDefaultTest FIsDefault;
};
