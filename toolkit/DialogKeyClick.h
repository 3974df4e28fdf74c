#pragma once
// The dialog keys of a push button, shared by every button whatever it is
// drawn on: Enter clicks the active button and Escape the Cancel button,
// neither with a shift key held, and the caption's accelerator clicks the
// button it marks. Only a button that can take the focus answers; a click
// answers the message with 1.
#include "toolkit/Messages.h"

class TWinControl;

// Clicks `button` when `message` is a CM_DIALOGKEY or CM_DIALOGCHAR meant for
// it and says whether it did; `active` and `cancel` are the button's state.
bool ClickOnDialogKey(TWinControl& button, TMessage& message, bool active, bool cancel);
