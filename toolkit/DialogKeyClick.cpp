/*
 * Decides first whether a dialog message is meant for the button and then whether the button can
 * take the focus, and clicks it only when both hold.
 */
#include "toolkit/DialogKeyClick.h"

#include "toolkit/Keys.h"
#include "toolkit/TextUtils.h"
#include "toolkit/WinControl.h"

namespace {

bool IsButtonsKey(const TMessage& message, bool active, bool cancel) {
  const bool ours = (message.WParam == VK_RETURN && active) || (message.WParam == VK_ESCAPE && cancel);
  return ours && KeyDataToShiftState(message.LParam).Empty();
}

bool IsButtonsChar(const TWinControl& button, const TMessage& message) {
  return IsAccel(static_cast<char32_t>(message.WParam), button.Caption());
}

bool IsMeantFor(const TWinControl& button, const TMessage& message, bool active, bool cancel) {
  switch (message.Msg) {
    case CM_DIALOGKEY: return IsButtonsKey(message, active, cancel);
    case CM_DIALOGCHAR: return IsButtonsChar(button, message);
    default: return false;
  }
}

}  // namespace

bool ClickOnDialogKey(TWinControl& button, TMessage& message, bool active, bool cancel) {
  if (!IsMeantFor(button, message, active, cancel) || !button.CanFocus()) return false;
  button.Click();
  // Written only after Click returns; a message that is not for this button keeps the Result it
  // came with.
  message.Result = 1;
  return true;
}
