/*
 * Answers role and name from the form as it stands at each call, so a changed border style shows
 * at once; with the form gone, the role is a plain window.
 */
#include "toolkit/accessibility/AccessibleForm.h"

#include "toolkit/Form.h"

TAccessibleForm::TAccessibleForm(QWidget* node) : TAccessibleControl(node, QAccessible::Window, true) {}

QAccessible::Role TAccessibleForm::role() const {
  const auto* form = dynamic_cast<const TForm*>(Control());
  return form && form->BorderStyle() == bsDialog ? QAccessible::Dialog : QAccessible::Window;
}

// A window title shows "&" as it is.
std::string TAccessibleForm::Name(const TControl& control) const {
  return control.AccessibleName().empty() ? control.Caption() : control.AccessibleName();
}
