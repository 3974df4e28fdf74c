/*
 * Serves a few window-system style calls through Qt: a widget handle leads back to its control
 * through a dynamic property, and style queries and messages then go to that control.
 */
#include "toolkit/WinApi.h"

#include <QCursor>
#include <QFile>
#include <QWidget>
#include "toolkit/Control.h"
#include "toolkit/WinControl.h"

TPoint GetCursorPos() {
  const QPoint p = QCursor::pos();
  return Point(p.x(), p.y());
}

TControl* FindControl(HWND handle) {
  if (!handle) return nullptr;
  // The property holds the control's address as an integer; a widget without it gives an invalid
  // variant, and so null.
  const QVariant value = handle->property("velumbraControl");
  return value.isValid() ? reinterpret_cast<TControl*>(value.value<quintptr>()) : nullptr;
}

intptr_t GetWindowLong(HWND handle, int index) {
  auto* control = dynamic_cast<TWinControl*>(FindControl(handle));
  if (!control || index != GWL_STYLE) return 0;
  return control->StyleWord();
}

intptr_t SendMessage(HWND handle, uint32_t msg, intptr_t wParam, intptr_t lParam) {
  TControl* control = FindControl(handle);
  return control ? control->Perform(msg, wParam, lParam) : 0;
}

QImage LoadBitmap(const std::string& name) {
  const QString path = QStringLiteral(":/bitmaps/%1.bmp").arg(QString::fromStdString(name));
  if (!QFile::exists(path)) return QImage();
  return QImage(path, "BMP");
}
