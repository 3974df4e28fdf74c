/*
 * Keeps only the type bits of the requested style; a zero LParam changes the kind without a
 * repaint.
 */
#include "toolkit/PushButtonStyle.h"

#include "toolkit/Control.h"

void TPushButtonStyle::Take(const TMessage& message, TControl& button) {
  FKind = message.WParam & BS_TYPEMASK;
  if (message.LParam) button.Invalidate();
}
