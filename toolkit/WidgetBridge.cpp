#include "toolkit/WidgetBridge.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include "toolkit/Application.h"
#include "toolkit/ControlWidget.h"
#include "toolkit/Form.h"
#include "toolkit/WinControl.h"

namespace {

int DispatchDepth = 0;

struct TDispatchScope {
  TDispatchScope() { ++DispatchDepth; }
  ~TDispatchScope() { --DispatchDepth; }
};

uint16_t VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
  return shift;
}

intptr_t MouseKeys(const QMouseEvent* event) {
  intptr_t keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (event->buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  if (event->modifiers() & Qt::AltModifier) keys |= MK_ALT;
  return keys;
}

// The character a key press types: its text, or for Alt and Ctrl
// combinations (which type nothing) the letter or digit on the key.
char32_t CharacterOf(const QKeyEvent* event) {
  const QList<uint> codes = event->text().toUcs4();
  if (codes.size() == 1 && codes[0] >= 0x20 && codes[0] != 0x7F) return codes[0];
  const int key = event->key();
  const bool shifted = event->modifiers() & Qt::ShiftModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char32_t>((shifted ? 'A' : 'a') + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && !shifted) return static_cast<char32_t>('0' + (key - Qt::Key_0));
  return 0;
}

}  // namespace

bool TWidgetBridge::AnyDispatching() { return DispatchDepth > 0; }

TWidgetBridge::TWidgetBridge(TControl* control, QWidget* widget)
    : QObject(widget), FControl(control), FWidget(widget) {}

bool TWidgetBridge::eventFilter(QObject* watched, QEvent* event) {
  if (!FControl || watched != FWidget) return false;
  TDispatchScope scope;
  bool filtered = false;
  Application->Call([&] { filtered = Route(event); });
  return filtered;
}

bool TWidgetBridge::Route(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return MouseButton(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: return MouseMoveEvent(static_cast<QMouseEvent*>(event));
    case QEvent::Enter: TrackPointer(true); return false;
    case QEvent::Leave: TrackPointer(false); return false;
    case QEvent::KeyPress: return KeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: return KeyRelease(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn: FocusIn(); return false;
    case QEvent::Close: return Close(event);
    case QEvent::Move:
    case QEvent::Resize: Geometry(); return false;
    case QEvent::ScreenChangeInternal: FControl->Perform(WM_DPICHANGED, 0, 0); return false;
    default: return false;
  }
}

// A plain widget shows a control that does everything itself; a Qt widget
// (an edit box) still gets the events the layer did not take.
static bool IsPlain(const QWidget* widget) { return dynamic_cast<const TControlWidget*>(widget) != nullptr; }

bool TWidgetBridge::MouseButton(QMouseEvent* event) {
  const bool plain = IsPlain(FWidget);
  if (!FControl->Enabled()) return plain;
  int base = 0;
  switch (event->button()) {
    case Qt::LeftButton: base = WM_LBUTTONDOWN; break;
    case Qt::RightButton: base = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: base = WM_MBUTTONDOWN; break;
    default: return plain;
  }
  // DOWN, UP and DBLCLK follow each other for every button.
  uint32_t msg = static_cast<uint32_t>(base);
  if (event->type() == QEvent::MouseButtonRelease) msg += 1;
  if (event->type() == QEvent::MouseButtonDblClick) msg += 2;
  const QPoint p = event->position().toPoint();
  intptr_t keys = MouseKeys(event);
  FControl->Perform(msg, keys, MakeLParam(p.x(), p.y()));
  if (FControl && event->type() == QEvent::MouseButtonRelease) TrackPointer(FWidget->rect().contains(p));
  return plain;
}

bool TWidgetBridge::MouseMoveEvent(QMouseEvent* event) {
  const bool plain = IsPlain(FWidget);
  if (!FControl->Enabled()) return plain;
  const QPoint p = event->position().toPoint();
  // Qt holds back enter and leave while the mouse is captured (and does not
  // always send enter before the first move); every move says where the
  // pointer is.
  TrackPointer(FWidget->rect().contains(p));
  if (!FControl) return plain;
  FControl->Perform(WM_MOUSEMOVE, MouseKeys(event), MakeLParam(p.x(), p.y()));
  return plain;
}

void TWidgetBridge::TrackPointer(bool inside) {
  if (!FControl || inside == FControl->MouseInClient()) return;
  FControl->SetMouseInClient({}, inside);
  FControl->Perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

// Keys go to the focused control. A key a Qt widget inside this one did not
// take comes here again as it travels up to the window; it was handled there.
static TWinControl* KeyTarget(TControl* control, QWidget* widget) {
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus != widget && widget->isAncestorOf(focus)) return nullptr;
  if (auto* form = dynamic_cast<TForm*>(control))
    if (form->FocusedControl()) return form->FocusedControl();
  return dynamic_cast<TWinControl*>(control);
}

// Tab, Enter and Escape may go to the form (CN_KEYDOWN); otherwise the key is
// the control's (WM_KEYDOWN). Its character may be an accelerator (CN_CHAR)
// or typed (WM_CHAR); Alt combinations type nothing.
bool TWidgetBridge::KeyPress(QKeyEvent* event) {
  const bool plain = IsPlain(FWidget);
  TWinControl* target = KeyTarget(FControl, FWidget);
  if (!target || !target->Enabled()) return true;
  TShiftState shift = ShiftOf(event->modifiers());
  if (event->key() == Qt::Key_Backtab) shift.Include(ssShift);
  const intptr_t keyData = KeyDataFromShiftState(shift, event->isAutoRepeat());
  if (const uint16_t key = VirtualKey(event->key())) {
    if (target->Perform(CN_KEYDOWN, key, keyData) != 0) return true;
    if (!FControl) return true;
    if (target->Perform(WM_KEYDOWN, key, keyData) != 0) return true;
    if (!FControl) return true;
  }
  const char32_t character = CharacterOf(event);
  if (character == 0) return plain;
  if (target->Perform(CN_CHAR, static_cast<intptr_t>(character), keyData) != 0) return true;
  if (!FControl || shift.Contains(ssAlt) || shift.Contains(ssCtrl)) return plain;
  if (target->Perform(WM_CHAR, static_cast<intptr_t>(character), keyData) != 0) return true;
  return plain;
}

bool TWidgetBridge::KeyRelease(QKeyEvent* event) {
  const bool plain = IsPlain(FWidget);
  // A held key repeats its press only; its one release comes at the end.
  if (event->isAutoRepeat()) return plain;
  TWinControl* target = KeyTarget(FControl, FWidget);
  if (!target || !target->Enabled()) return true;
  TShiftState shift = ShiftOf(event->modifiers());
  if (event->key() == Qt::Key_Backtab) shift.Include(ssShift);
  const uint16_t key = VirtualKey(event->key());
  if (key == 0) return plain;
  if (target->Perform(WM_KEYUP, key, KeyDataFromShiftState(shift, false, true)) != 0) return true;
  return plain;
}

// Qt moved the focus (a click into an edit box, the window coming back):
// the form makes it its own focus change.
void TWidgetBridge::FocusIn() {
  auto* control = dynamic_cast<TWinControl*>(FControl);
  TForm* form = GetParentForm(FControl);
  if (!control || !form || control == form || form->FocusedControl() == control) return;
  if (control->CanFocus()) form->SetFocusedControl(control);
}

bool TWidgetBridge::Close(QEvent* event) {
  auto* form = dynamic_cast<TForm*>(FControl);
  if (!form || !FWidget->isWindow()) return false;
  event->ignore();
  form->Close();
  return true;
}

void TWidgetBridge::Geometry() {
  if (auto* form = dynamic_cast<TForm*>(FControl); form && FWidget->isWindow()) form->TakeGeometryFromWidget({});
}
