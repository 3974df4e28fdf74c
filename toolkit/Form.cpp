/*
 * Turns a stored layout into a window and manages the focus among its controls. Loading fills the
 * properties through the table, works out the client size and then runs the creation handler. The
 * window setters store their value and touch the widget only when there is one; WidgetCreated
 * applies the stored title, flags and colour once it exists. Focus changes run through
 * SetFocusedControl, which updates the focus pointers before it sends any message. Removal and
 * destruction clear those pointers.
 */
#include "toolkit/Form.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include "toolkit/Application.h"
#include "toolkit/ControlWidget.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  // A form starts hidden, and hiding does not ask for a handle, so this call creates no window.
  SetVisible(false);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  // Cleared before the base classes take down their part, so nothing there finds a focused control
  // through this form.
  FFocusedControl = nullptr;
  FActiveControl = nullptr;
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

// Width and Height go to the design setters because a layout stores the outer size under those
// names, while ClientWidth and ClientHeight set the client area directly. Names marked Ignored
// have no setter here.
const TPropertyTable& TForm::ClassProperties() {
  static const TIdentTable borderStyles = {
      {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
      {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
  static const TIdentTable borderIcons = {
      {"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}, {"biHelp", biHelp}};
  static const TIdentTable windowStates = {
      {"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}};
  static const TIdentTable positions = {{"poDesigned", poDesigned},
                                        {"poDefault", poDefault},
                                        {"poDefaultPosOnly", poDefaultPosOnly},
                                        {"poDefaultSizeOnly", poDefaultSizeOnly},
                                        {"poScreenCenter", poScreenCenter},
                                        {"poDesktopCenter", poDesktopCenter},
                                        {"poMainFormCenter", poMainFormCenter},
                                        {"poOwnerFormCenter", poOwnerFormCenter}};
  static const TPropertyTable table = TPropertyTable(&TWinControl::ClassProperties())
                                          .Enum("BorderStyle", &TForm::SetBorderStyle, borderStyles)
                                          .Set("BorderIcons", &TForm::SetBorderIcons, borderIcons)
                                          .Enum("WindowState", &TForm::SetWindowState, windowStates)
                                          .Enum("Position", &TForm::SetPosition, positions)
                                          .Integer("Width", &TForm::SetDesignWidth)
                                          .Integer("Height", &TForm::SetDesignHeight)
                                          .Boolean("AutoScroll", &TForm::SetAutoScroll)
                                          .Integer("ClientWidth", &TForm::SetClientWidth)
                                          .Integer("ClientHeight", &TForm::SetClientHeight)
                                          .Event("OnCreate", &TForm::SetOnCreate)
                                          .Event("OnClose", &TForm::SetOnClose)
                                          .Event("OnCloseQuery", &TForm::SetOnCloseQuery)
                                          .Ignored("PixelsPerInch")
                                          .Ignored("TextHeight")
                                          .Ignored("OldCreateOrder")
                                          .Ignored("Scaled");
  return table;
}

// ---- Layout --------------------------------------------------------------------

void TForm::LoadLayout(const std::string& resourceName) { LoadLayoutText(LayoutResourceText(resourceName)); }

void TForm::LoadLayoutText(const std::string& text) {
  ReadLayout(text, this);
  // Must follow the reading: FOnCreate can itself come from the layout.
  DoCreate();
}

void TForm::DoCreate() {
  if (FOnCreate) FOnCreate(this);
}

// ---- Messages ------------------------------------------------------------------

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_DIALOGKEY: HandleDialogKey(message); return;
    case CM_TEXTCHANGED: ApplyWindowTitle(); return;
    // Unlike a text change, which ends with the title, a colour change still goes on to the base
    // class.
    case CM_COLORCHANGED: ApplyWindowColor(); break;
    default: break;
  }
  TWinControl::WndProc(message);
}

// Tab and Shift+Tab move the focus; everything else is offered to the
// controls.
void TForm::HandleDialogKey(TMessage& message) {
  const TShiftState shift = KeyDataToShiftState(message.LParam);
  if (message.WParam == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
    SelectNext(FFocusedControl, !shift.Contains(ssShift), true);
    // Answered even when no control could take the focus, so Tab is not offered any further.
    message.Result = 1;
    return;
  }
  TWinControl::WndProc(message);
}

// ---- Focus -------------------------------------------------------------------------

void TForm::SetActiveControl(TWinControl* control) {
  // On a form that is not showing, only the choice is stored; Show focuses it later if no other
  // control has the focus by then.
  FActiveControl = control;
  if (control && Showing() && control->CanFocus()) control->SetFocus();
}

TWinControl* TForm::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  const int count = static_cast<int>(list.size());
  // Also keeps the modulo below from dividing by zero.
  if (count == 0) return nullptr;
  auto at = std::find(list.begin(), list.end(), current);
  // When current is not in the list, the start lies just outside it, so the first step lands on
  // entry 0 going forward or on the last entry going back.
  int index = at == list.end() ? (forward ? -1 : count) : static_cast<int>(at - list.begin());
  for (int step = 0; step < count; ++step) {
    // Wraps at both ends: with 3 controls, forward from 2 gives 3 % 3 = 0 and back from 0 gives 2
    // % 3 = 2. After count steps the search is back at current, which is returned if it is the
    // only one that qualifies.
    index = forward ? (index + 1) % count : (index - 1 + count) % count;
    TWinControl* candidate = list[index];
    if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop())) return candidate;
  }
  return nullptr;
}

void TForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) next->SetFocus();
}

// A null current is not in the list, so the search begins at its first entry.
void TForm::SelectFirst() { SelectNext(nullptr, true, true); }

void TForm::SetFocusedControl(TWinControl* control) {
  // The form itself does not count as a focused control.
  if (control == this) control = nullptr;
  if (control == FFocusedControl) {
    // Only the Qt focus is renewed; with no change of control, no messages are sent.
    if (control && control->HandleAllocated()) control->Widget()->setFocus(Qt::OtherFocusReason);
    return;
  }
  TWinControl* old = FFocusedControl;
  // Set before any message goes out, so handlers that ask for the focused control already get the
  // new one.
  FFocusedControl = control;
  // Losing the focus to nothing keeps the last active control, so Show can return to it.
  if (control) FActiveControl = control;
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<intptr_t>(control));
  // Exit steps from the old control up to the common parent, then enter
  // steps from below the common parent down to the new one.
  auto within = [this](TWinControl* c, TWinControl* target) {
    return target && c != this && (c == target || c->ContainsControl(target));
  };
  // Moving from an edit in one panel to an edit in a second panel of the same group box exits the
  // first edit and its panel, then enters the second panel and its edit. The group box contains
  // both, so it hears nothing. With no new control, the exits run all the way up to the form.
  for (TWinControl* c = old; c && c != this && !within(c, control); c = c->Parent()) c->Perform(CM_EXIT, 0, 0);
  std::vector<TWinControl*> entering;
  for (TWinControl* c = control; c && c != this && !within(c, old); c = c->Parent()) entering.push_back(c);
  // Collected from the inside out, so reversed here to let a container hear CM_ENTER before the
  // control in it.
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) (*it)->Perform(CM_ENTER, 0, 0);
  // A handler may have moved the focus again during the messages; the outer call must then not
  // pull the Qt focus back to its own control.
  if (control && control == FFocusedControl && control->HandleAllocated()) {
    control->Widget()->setFocus(Qt::OtherFocusReason);
    FClientArea.ScrollInView(control->Widget());
  }
}

void TForm::ControlRemoving(TControl* control) {
  // True for the leaving control and for anything inside it, so removing a panel also forgets a
  // focused edit on it. The pointers are dropped without exit messages.
  auto gone = [control](TWinControl* c) {
    if (!c) return false;
    if (c == control) return true;
    auto* windowed = dynamic_cast<TWinControl*>(control);
    return windowed && windowed->ContainsControl(c);
  };
  if (gone(FFocusedControl)) FFocusedControl = nullptr;
  if (gone(FActiveControl)) FActiveControl = nullptr;
}

void TForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  // Compares addresses only, without calling into a component that may be partly destroyed.
  if (component == FFocusedControl) FFocusedControl = nullptr;
  if (component == FActiveControl) FActiveControl = nullptr;
}

// ---- Window --------------------------------------------------------------------

QWidget* TForm::CreateWidget(QWidget* /*parentWidget*/) {
  // The parent is left out because a form is always a top-level window.
  auto* widget = new TControlWidget(this, nullptr);
  widget->setFocusPolicy(Qt::NoFocus);
  // Makes Qt fill the background with the palette's Window colour, which ApplyWindowColor sets.
  widget->setAutoFillBackground(true);
  FClientArea.Create(widget);
  return widget;
}

QWidget* TForm::ClientWidget() const { return FClientArea.Contents(); }

void TForm::Loaded() {
  TWinControl::Loaded();
  ApplyDesignSize();
  UpdateScrollRange();
}

// The extent of the controls that keep their own place (aligned ones follow
// the window).
void TForm::UpdateScrollRange() {
  // Starting at 0, a form without such controls gets an extent of 0 by 0. A control at Left 300
  // that is 100 wide needs 400.
  int right = 0;
  int bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* control = Controls(i);
    if (!control->Visible() || control->Align() != alNone) continue;
    right = std::max(right, control->Left() + control->Width());
    bottom = std::max(bottom, control->Top() + control->Height());
  }
  FClientArea.SetExtent(right, bottom);
}

namespace {

// The frame around the client area of a window at design: the border on
// each side and the title bar, by border style.
struct TDesignFrame {
  TBorderStyle Style;
  int Side;
  int Caption;
};

const TDesignFrame DesignFrames[] = {
    {bsNone, 0, 0},    {bsSingle, 3, 19},     {bsSizeable, 4, 19},
    {bsDialog, 3, 19}, {bsToolWindow, 3, 16}, {bsSizeToolWin, 4, 16},
};

TDesignFrame DesignFrameOf(TBorderStyle style) {
  for (const TDesignFrame& frame : DesignFrames)
    if (frame.Style == style) return frame;
  // Reached only by a value outside the six styles listed; the first row takes nothing off.
  return DesignFrames[0];
}

}  // namespace

void TForm::SetDesignWidth(int value) {
  FDesignWidth = value;
  ApplyDesignSize();
}

void TForm::SetDesignHeight(int value) {
  FDesignHeight = value;
  ApplyDesignSize();
}

// Applied as the values are read and again once the whole layout is read,
// when the border style is final.
void TForm::ApplyDesignSize() {
  // A negative design value means none is stored, and the current size stays. For bsSizeable, an
  // outer 408 by 327 gives 408 - 2 * 4 = 400 wide and 327 - 2 * 4 - 19 = 300 high.
  const TDesignFrame frame = DesignFrameOf(FBorderStyle);
  const int width = FDesignWidth >= 0 ? FDesignWidth - 2 * frame.Side : Width();
  const int height = FDesignHeight >= 0 ? FDesignHeight - 2 * frame.Side - frame.Caption : Height();
  SetBounds(Left(), Top(), std::max(width, 0), std::max(height, 0));
}

void TForm::WidgetCreated() {
  // Catches up on what was set while there was no widget. Showing comes last, so the window
  // appears with its flags, colour and scroll range in place.
  ApplyWindowTitle();
  ApplyWindowFlags();
  ApplyWindowColor();
  TWinControl::WidgetCreated();
  UpdateScrollRange();
  if (Visible()) Widget()->show();
}

void TForm::ApplyWindowColor() {
  if (!Widget()) return;
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(ColorToQRgb(Color())));
  Widget()->setPalette(palette);
}

void TForm::ApplyWindowTitle() {
  if (Widget()) Widget()->setWindowTitle(ToQString(Caption()));
}

void TForm::ApplyWindowFlags() {
  QWidget* widget = Widget();
  if (!widget) return;
  // CustomizeWindowHint turns off Qt's default title bar hints, so the title and each button must
  // be asked for below.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  switch (FBorderStyle) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsDialog: flags = Qt::Dialog | Qt::CustomizeWindowHint; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool | Qt::CustomizeWindowHint; break;
    default: break;
  }
  if (FBorderStyle != bsNone) flags |= Qt::WindowTitleHint;
  if (FBorderIcons.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // Only these two styles may get a maximize button: bsSingle with the default icons has minimize
  // and close but no maximize.
  const bool sizeable = FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
  if (FBorderIcons.Contains(biSystemMenu) && FBorderIcons.Contains(biMinimize) && FBorderStyle != bsDialog)
    flags |= Qt::WindowMinimizeButtonHint;
  if (FBorderIcons.Contains(biSystemMenu) && FBorderIcons.Contains(biMaximize) && sizeable)
    flags |= Qt::WindowMaximizeButtonHint;
  // Setting window flags hides the widget, so its visibility is noted first and restored at the
  // end.
  const bool shown = widget->isVisible();
  widget->setWindowFlags(flags);
  if (sizeable) {
    // Lifts the limits that an earlier fixed-size style may have left on the widget.
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    widget->setFixedSize(std::max(Width(), 0), std::max(Height(), 0));
  }
  // Comes after the limits, since Qt would hold a resize to the old minimum and maximum.
  ApplyBoundsToWidget();
  if (shown) widget->show();
}

void TForm::SetBorderStyle(TBorderStyle value) {
  FBorderStyle = value;
  ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons value) {
  FBorderIcons = value;
  ApplyWindowFlags();
}

// The form's size is its client area's: the frame is the window manager's.
void TForm::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  // A fixed window has its size as both minimum and maximum, so these must move with each new
  // size.
  if (Widget() && FBorderStyle != bsSizeable && FBorderStyle != bsSizeToolWin)
    Widget()->setFixedSize(std::max(width, 0), std::max(height, 0));
}

// A client size replaces any outer size read before it.
void TForm::SetClientWidth(int value) {
  // With -1 stored, a later ApplyDesignSize keeps this width instead of taking a frame off an
  // outer one.
  FDesignWidth = -1;
  SetWidth(value);
}

void TForm::SetClientHeight(int value) {
  FDesignHeight = -1;
  SetHeight(value);
}

TPoint TForm::ClientOrigin() const {
  if (Widget()) return TWinControl::ClientOrigin();
  return Point(Left(), Top());
}

// A window's position is that of its frame, its size that of its client area.
void TForm::ApplyBoundsToWidget() {
  if (!Widget()) return;
  Widget()->move(Left(), Top());
  Widget()->resize(std::max(Width(), 0), std::max(Height(), 0));
}

void TForm::TakeGeometryFromWidget(TBadge<TWidgetBridge>) {
  QWidget* widget = Widget();
  if (!widget) return;
  const QPoint position = widget->pos();
  const QSize size = widget->size();
  // Moves the form made itself come back with the values it already holds, and end here.
  if (position.x() == Left() && position.y() == Top() && size.width() == Width() && size.height() == Height()) return;
  // Calls the base version because the window already has this size; the form's own would set the
  // limits of a fixed window again.
  TWinControl::SetBounds(position.x(), position.y(), size.width(), size.height());
}

void TForm::SetVisible(bool value) {
  // Stored first, so that WidgetCreated reads the new value from Visible() if HandleNeeded creates
  // the widget.
  TWinControl::SetVisible(value);
  if (value) HandleNeeded();
  if (Widget()) Widget()->setVisible(value);
}

void TForm::Show() {
  SetVisible(true);
  // A control that still holds the focus from before gets the Qt focus back; otherwise the active
  // control is tried, then the first in tab order.
  if (!FFocusedControl) {
    if (FActiveControl && FActiveControl->CanFocus())
      FActiveControl->SetFocus();
    else
      SelectFirst();
  } else if (FFocusedControl->HandleAllocated()) {
    FFocusedControl->Widget()->setFocus(Qt::OtherFocusReason);
  }
  if (Widget()) {
    Widget()->raise();
    Widget()->activateWindow();
  }
}

void TForm::Hide() { SetVisible(false); }

TWindowState TForm::WindowState() const {
  if (!Widget()) return FWindowState;
  const Qt::WindowStates states = Widget()->windowState();
  // Tested first because Qt's states are flags: a maximized window that is minimized carries both.
  if (states & Qt::WindowMinimized) return wsMinimized;
  if (states & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState value) {
  FWindowState = value;
  if (!Widget()) return;
  switch (value) {
    // Keeps the maximized flag, so a maximized window returns to that state when restored.
    case wsMinimized: Widget()->setWindowState(Widget()->windowState() | Qt::WindowMinimized); break;
    case wsMaximized:
      Widget()->setWindowState((Widget()->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
      break;
    default: Widget()->setWindowState(Widget()->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
  }
}

bool TForm::CloseQuery() {
  // Starts true, so a form without a handler, or whose handler leaves it alone, may close.
  bool canClose = true;
  if (FOnCloseQuery) FOnCloseQuery(this, canClose);
  return canClose;
}

// Closing proposes hiding; the close handler may change that. Closing the
// main form ends the application.
void TForm::Close() {
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (FOnClose) FOnClose(this, action);
  // caNone keeps even the main form open; with any other action, caMinimize included, closing the
  // main form terminates the application.
  if (action == caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree:
      Hide();
      // Deleting from a zero timer lets Close return before the object goes.
      QTimer::singleShot(0, QCoreApplication::instance(), [this] { delete this; });
      break;
    default: break;
  }
}
