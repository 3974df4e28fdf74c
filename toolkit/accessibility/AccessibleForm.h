#pragma once
// A form: a frame (a dialog for the dialog border) named by its caption,
// whose children are its controls.
#include "toolkit/accessibility/AccessibleControl.h"

class TAccessibleForm : public TAccessibleControl {
public:
  explicit TAccessibleForm(QWidget* node);
  QAccessible::Role role() const override;

protected:
  std::string Name(const TControl& control) const override;
};
