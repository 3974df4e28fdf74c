#pragma once
// The single entry from Qt into the layer. One bridge watches the widget of
// one control and turns the widget's Qt events into the control's messages
// and steps, each inside Application->Call, so an exception from a handler
// is reported and never crosses a Qt frame:
//   mouse buttons   -> WM_xBUTTONDOWN / WM_xBUTTONUP / WM_xBUTTONDBLCLK
//   mouse moves     -> WM_MOUSEMOVE (client coordinates, signed 16 bits)
//   enter / leave   -> CM_MOUSEENTER / CM_MOUSELEAVE, also while the mouse
//                      is captured and the pointer crosses the edge
//   key press       -> CN_KEYDOWN (dialog keys), WM_KEYDOWN, CN_CHAR
//                      (dialog characters), WM_CHAR
//   key release     -> WM_KEYUP (auto-repeat releases are dropped, so a held
//                      key gives one release)
//   focus in        -> the form's focus change
//   close           -> TForm::Close
#include <QObject>

class TControl;
class QWidget;
class QEvent;
class QMouseEvent;
class QKeyEvent;

class TWidgetBridge : public QObject {
public:
  TWidgetBridge(TControl* control, QWidget* widget);
  // The control is going away: no more events reach it.
  void Detach() { FControl = nullptr; }
  // Whether some bridge is inside a Qt event right now.
  static bool AnyDispatching();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool Route(QEvent* event);
  bool MouseButton(QMouseEvent* event);
  bool MouseMoveEvent(QMouseEvent* event);
  void TrackPointer(bool inside);
  bool KeyPress(QKeyEvent* event);
  bool KeyRelease(QKeyEvent* event);
  void FocusIn();
  bool Close(QEvent* event);
  void Geometry();

  TControl* FControl;
  QWidget* FWidget;
};
