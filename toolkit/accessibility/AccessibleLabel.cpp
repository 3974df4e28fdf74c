/*
 * Works out role and name from the control's present state at each call, so a pane whose frame is
 * later given a caption becomes static text again.
 */
#include "toolkit/accessibility/AccessibleLabel.h"

#include "toolkit/WinControl.h"
#include "toolkit/accessibility/AccessibleTree.h"
#include "toolkit/stdctrls/Label.h"

TAccessibleLabel::TAccessibleLabel(QWidget* node) : TAccessibleControl(node, QAccessible::StaticText, true) {}

QAccessible::Role TAccessibleLabel::role() const {
  const auto* frame = dynamic_cast<const TWinControl*>(Control());
  return frame && frame->Caption().empty() && frame->ControlCount() > 0 ? QAccessible::Pane : QAccessible::StaticText;
}

// A label that does not show accelerators shows its "&" as they are.
std::string TAccessibleLabel::Name(const TControl& control) const {
  const auto* label = dynamic_cast<const TLabel*>(&control);
  // A set AccessibleName takes the shared path below, where it wins over the caption.
  if (label && !label->ShowAccelChar() && control.AccessibleName().empty()) return control.Caption();
  return AccessibleNameOf(&control, true);
}
