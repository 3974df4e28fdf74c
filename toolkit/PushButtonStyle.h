#pragma once
// The push-button kind in a button's style word (BS_PUSHBUTTON or
// BS_DEFPUSHBUTTON), which BM_SETSTYLE sets. Each button holds one and adds
// its bits to the style word that GetWindowLong reads.
#include "toolkit/Messages.h"

class TControl;

class TPushButtonStyle {
public:
  intptr_t Bits() const { return FKind; }
  // Takes BM_SETSTYLE's kind; the button repaints when the message asks for
  // it (LParam).
  void Take(const TMessage& message, TControl& button);

private:
  intptr_t FKind = BS_PUSHBUTTON;
};
