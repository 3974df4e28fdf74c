#pragma once
// A label or static text: named by its caption. It labels the control it
// describes (its FocusControl). A static text without a caption that holds
// controls only frames them, and is a panel.
#include "toolkit/accessibility/AccessibleControl.h"

class TAccessibleLabel : public TAccessibleControl {
public:
  explicit TAccessibleLabel(QWidget* node);
  QAccessible::Role role() const override;

protected:
  std::string Name(const TControl& control) const override;
};
