/*
 * A page is a plain container that starts hidden and adds no properties to the inherited ones; its
 * notebook shows it.
 */
#include "toolkit/stdctrls/Page.h"

#include "toolkit/PropertyTable.h"

TPage::TPage(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks});
  SetVisible(false);
}

const TPropertyTable& TPage::ClassProperties() {
  static const TPropertyTable table = TPropertyTable(&TWinControl::ClassProperties());
  return table;
}
