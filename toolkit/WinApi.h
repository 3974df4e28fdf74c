#pragma once
// The few operating-system services the controls are written against, on Qt.
#include <QImage>
#include <string>
#include "toolkit/Geometry.h"
#include "toolkit/Messages.h"

class QWidget;
class TWinControl;
class TControl;

using HWND = QWidget*;

// The pointer position on the screen.
TPoint GetCursorPos();
// The control whose widget this is, or null.
TControl* FindControl(HWND handle);
// GWL_STYLE: the control's style word. Other indices give 0.
intptr_t GetWindowLong(HWND handle, int index);
intptr_t SendMessage(HWND handle, uint32_t msg, intptr_t wParam, intptr_t lParam);
// A bitmap from the program's resources (":/bitmaps/NAME.bmp"); a null image
// when there is none.
QImage LoadBitmap(const std::string& name);
