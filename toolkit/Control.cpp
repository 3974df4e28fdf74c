/*
 * Holds a control's state and keeps it in step with a Qt widget that may or may not exist. Most
 * setters store the value and send a CM_ message through Perform to WndProc, whose handlers
 * repaint, update the widget or take over the parent's value; mouse messages go the same way to
 * the event handlers. Setters work without a widget because CreateWidgetUnder applies the stored
 * bounds, hint, cursor and visibility later. Colour, font and ShowHint follow the parent while
 * their flag is set, and a direct change clears that flag. Painting goes to an image first, which
 * the widget's paint event then copies.
 */
#include "toolkit/Control.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include "toolkit/AccessibilityHook.h"
#include "toolkit/Application.h"
#include "toolkit/ControlWidget.h"
#include "toolkit/DeviceScale.h"
#include "toolkit/Form.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"
#include "toolkit/WidgetBridge.h"
#include "toolkit/WinControl.h"

namespace {

// The widget carries its control's address under this property name. DestroyWidget clears it, so a
// widget still waiting for deletion no longer leads to the control.
const char* const ControlProperty = "velumbraControl";

Qt::CursorShape CursorShape(TCursor cursor) {
  switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

TForm* GetParentForm(const TControl* control) {
  // Climbs to the control without a parent. The result is null for a null control and when the
  // topmost control is not a form.
  const TControl* top = control;
  while (top && top->Parent()) top = top->Parent();
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  // Lets the control react to a change made in the font object itself, for which no setter of the
  // control runs.
  FFont->OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  if (FParent) FParent->RemoveControl(this);
  DestroyWidget();
}

const TPropertyTable& TControl::ClassProperties() {
  static const TIdentTable aligns = {{"alNone", alNone}, {"alTop", alTop},     {"alBottom", alBottom},
                                     {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}};
  static const TIdentTable helpTypes = {{"htKeyword", htKeyword}, {"htContext", htContext}};
  static const TIdentTable cursors = {
      {"crDefault", crDefault}, {"crArrow", crArrow},         {"crCross", crCross},        {"crIBeam", crIBeam},
      {"crSizeAll", crSizeAll}, {"crHourGlass", crHourGlass}, {"crHandPoint", crHandPoint}};
  // Built once, on the first call, on top of TComponent's table, so "Name" and "Tag" are found
  // here too.
  static const TPropertyTable table = TPropertyTable(&TComponent::ClassProperties())
                                          .Integer("Left", &TControl::SetLeft)
                                          .Integer("Top", &TControl::SetTop)
                                          .Integer("Width", &TControl::SetWidth)
                                          .Integer("Height", &TControl::SetHeight)
                                          .Enum("Align", &TControl::SetAlign, aligns)
                                          .String("Caption", &TControl::SetCaption)
                                          .Boolean("Visible", &TControl::SetVisible)
                                          .Boolean("Enabled", &TControl::SetEnabled)
                                          .Color("Color", &TControl::SetColor)
                                          .Boolean("ParentColor", &TControl::SetParentColor)
                                          .Object("Font", static_cast<TFont& (TControl::*)()>(&TControl::Font))
                                          .Boolean("ParentFont", &TControl::SetParentFont)
                                          .String("Hint", &TControl::SetHint)
                                          .Boolean("ShowHint", &TControl::SetShowHint)
                                          .Boolean("ParentShowHint", &TControl::SetParentShowHint)
                                          .IntegerOrIdent("Cursor", &TControl::SetCursor, cursors)
                                          .Integer("HelpContext", &TControl::SetHelpContext)
                                          .String("HelpKeyword", &TControl::SetHelpKeyword)
                                          .Enum("HelpType", &TControl::SetHelpType, helpTypes)
                                          .String("AccessibleName", &TControl::SetAccessibleName)
                                          .Event("OnClick", &TControl::SetOnClick)
                                          .Event("OnDblClick", &TControl::SetOnDblClick)
                                          .Event("OnMouseDown", &TControl::SetOnMouseDown)
                                          .Event("OnMouseUp", &TControl::SetOnMouseUp)
                                          .Event("OnMouseMove", &TControl::SetOnMouseMove);
  return table;
}

// ---- Messages ----------------------------------------------------------------

intptr_t TControl::Perform(uint32_t msg, intptr_t wParam, intptr_t lParam) {
  // The message is handled before Perform returns, and the result stays 0 unless a handler sets
  // it.
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN: HandleMouseButton(message, mbLeft, true, false); break;
    case WM_LBUTTONDBLCLK: HandleMouseButton(message, mbLeft, true, true); break;
    case WM_LBUTTONUP: HandleMouseButton(message, mbLeft, false, false); break;
    case WM_RBUTTONDOWN: HandleMouseButton(message, mbRight, true, false); break;
    case WM_RBUTTONDBLCLK: HandleMouseButton(message, mbRight, true, true); break;
    case WM_RBUTTONUP: HandleMouseButton(message, mbRight, false, false); break;
    case WM_MBUTTONDOWN: HandleMouseButton(message, mbMiddle, true, false); break;
    case WM_MBUTTONDBLCLK: HandleMouseButton(message, mbMiddle, true, true); break;
    case WM_MBUTTONUP: HandleMouseButton(message, mbMiddle, false, false); break;
    case WM_MOUSEMOVE: HandleMouseMove(message); break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: HandleMouseNotify(message); break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED: Invalidate(); break;
    case CM_PARENTCOLORCHANGED: HandleParentColorChanged(); break;
    case CM_PARENTFONTCHANGED: HandleParentFontChanged(); break;
    case CM_PARENTSHOWHINTCHANGED: HandleParentShowHintChanged(); break;
    case CM_SHOWHINTCHANGED: ApplyHintToWidget(); break;
    case CM_CURSORCHANGED: ApplyCursorToWidget(); break;
    // CM_VISIBLECHANGED, which SetVisible sends, also ends up here; TControl's own DefaultHandler
    // ignores it.
    default: DefaultHandler(message); break;
  }
}

void TControl::DefaultHandler(TMessage& /*message*/) {}

// ---- Mouse -------------------------------------------------------------------

void TControl::HandleMouseButton(TMessage& message, TMouseButton button, bool down, bool twice) {
  const TPoint p = SmallPointFromLParam(message.LParam);
  TShiftState shift = KeysToShiftState(message.WParam);
  // Without csDoubleClicks the second press counts as a plain one and arms another click. With
  // csClickEvents, two quick clicks then give two Click calls; with csDoubleClicks as well they
  // give one Click and one DblClick, as the second release finds csClicked unset.
  if (twice && !FControlStyle.Contains(csDoubleClicks)) twice = false;
  if (!down) {
    if (button == mbLeft) {
      FControlState.Exclude(csLButtonDown);
      if (FControlState.Contains(csClicked)) {
        // Cleared before Click runs, so neither a handler that processes further messages nor one
        // that raises leaves an armed click behind. A release outside the client area disarms it
        // too, without a click.
        FControlState.Exclude(csClicked);
        // The release happened whatever the click handler does: a failing
        // handler still lets the control take back its pressed look.
        if (PtInRect(ClientRect(), p)) {
          try {
            Click();
          } catch (...) {
            // The exception skips the call below, so MouseUp still runs once for this release.
            MouseUp(button, shift, p.X, p.Y);
            throw;
          }
        }
      }
    }
    // Comes after Click, so OnClick fires before OnMouseUp.
    MouseUp(button, shift, p.X, p.Y);
    return;
  }
  if (twice) shift.Include(ssDouble);
  if (button == mbLeft) {
    if (FControlStyle.Contains(csCaptureMouse)) FControlState.Include(csLButtonDown);
    // Runs before MouseDown below, so OnDblClick fires before OnMouseDown. A double click does not
    // set csClicked, which keeps its release from clicking again.
    if (twice)
      DblClick();
    else if (FControlStyle.Contains(csClickEvents))
      FControlState.Include(csClicked);
  }
  MouseDown(button, shift, p.X, p.Y);
}

void TControl::HandleMouseMove(TMessage& message) {
  const TPoint p = SmallPointFromLParam(message.LParam);
  MouseMove(KeysToShiftState(message.WParam), p.X, p.Y);
}

// The parent hears of the pointer entering or leaving a child, with the child
// in LParam.
void TControl::HandleMouseNotify(TMessage& message) {
  // A zero LParam means the message starts at this control. Otherwise it came up from a
  // descendant, whose address is passed on unchanged: for a button in a panel, the panel's parent
  // still gets the button.
  if (FParent) FParent->Perform(message.Msg, 0, message.LParam ? message.LParam : reinterpret_cast<intptr_t>(this));
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (FOnMouseDown) FOnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (FOnMouseUp) FOnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (FOnMouseMove) FOnMouseMove(this, shift, x, y);
}

void TControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

// ---- Place ---------------------------------------------------------------------

void TControl::SetParent(TWinControl* parent) {
  // A null parent takes the control out of its present one and leaves it without any.
  if (parent == FParent) return;
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Also ends the round trip with AlignControls: a layout that sets the bounds the control already
  // has goes no further.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool resized = width != FWidth || height != FHeight;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  ApplyBoundsToWidget();
  // A move alone keeps the painted image; a new size makes it stale.
  if (resized) Invalidate();
  if (FParent && FAlign != alNone) FParent->AlignControls();
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  if (FParent) FParent->AlignControls();
}

void TControl::ApplyBoundsToWidget() {
  // Negative sizes stay in FWidth and FHeight, but the widget gets 0 for them: a width of -5
  // becomes 0 here.
  if (FWidget) FWidget->setGeometry(FLeft, FTop, std::max(FWidth, 0), std::max(FHeight, 0));
}

TPoint TControl::ClientOrigin() const {
  if (FWidget) {
    const QPoint origin = FWidget->mapToGlobal(QPoint(0, 0));
    return Point(origin.x(), origin.y());
  }
  // Without a widget the place is added up from the parent: a parent at (100, 50) on the screen
  // and a control at (10, 20) in it give (110, 70). Without a parent, Left and Top count as screen
  // coordinates.
  if (FParent) {
    const TPoint parent = FParent->ClientOrigin();
    return Point(parent.X + FLeft, parent.Y + FTop);
  }
  return Point(FLeft, FTop);
}

TPoint TControl::ScreenToClient(TPoint point) const {
  // With the origin at (110, 70), the screen point (115, 78) becomes (5, 8); ClientToScreen adds
  // the origin back.
  const TPoint origin = ClientOrigin();
  return Point(point.X - origin.X, point.Y - origin.Y);
}

TPoint TControl::ClientToScreen(TPoint point) const {
  const TPoint origin = ClientOrigin();
  return Point(point.X + origin.X, point.Y + origin.Y);
}

TForm* TControl::ParentForm() const { return GetParentForm(this); }

// ---- Published state -------------------------------------------------------------

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  // A widget without a parent widget is a window of its own and is not shown or hidden here;
  // CreateWidgetUnder makes the same distinction.
  if (FWidget && FWidget->parentWidget()) FWidget->setVisible(value);
  // An aligned control that appears or goes changes the room left for its siblings.
  if (FParent && FAlign != alNone) FParent->AlignControls();
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
  TAccessibilityHook::Notify(this, acVisibleChanged);
}

bool TControl::Showing() const {
  // FVisible is only the control's own setting. Qt's isVisible also takes the ancestors into
  // account, so a visible control in a hidden parent is not showing.
  if (!FVisible || !FWidget) return false;
  return FWidget->isVisible();
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
  TAccessibilityHook::Notify(this, acEnabledChanged);
}

void TControl::SetText(const std::string& value) {
  if (value == FText) return;
  FText = value;
  // The control handles the change first, so the accessibility hook is told when the new text is
  // in place and WndProc has dealt with it.
  Perform(CM_TEXTCHANGED, 0, 0);
  TAccessibilityHook::Notify(this, acTextChanged);
}

void TControl::SetAccessibleName(const std::string& value) {
  if (value == FAccessibleName) return;
  FAccessibleName = value;
  TAccessibilityHook::Notify(this, acNameChanged);
}

void TControl::SetColor(TColor value) {
  // Setting the colour the control already has changes nothing, so FParentColor survives it.
  if (value == FColor) return;
  FColor = value;
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  // While the layout reader sets properties, only the flag is stored and the parent's colour is
  // not taken yet. SetParentFont and SetParentShowHint wait in the same way.
  if (FParent && value && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::HandleParentColorChanged() {
  if (!FParentColor || !FParent) return;
  SetColor(FParent->Color());
  // SetColor clears the flag when the colour changes, so it has to be set again afterwards, or the
  // control would follow its parent only once.
  FParentColor = true;
}

void TControl::FontChanged() {
  // Any reported font change counts as the control's own font; HandleParentFontChanged puts the
  // flag back after copying the parent's.
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  if (FParent && value && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::HandleParentFontChanged() {
  if (!FParentFont || !FParent) return;
  FFont->Assign(FParent->Font());
  // Must follow Assign, whose change report goes through FontChanged and clears the flag.
  FParentFont = true;
}

void TControl::SetHint(const std::string& value) {
  FHint = value;
  ApplyHintToWidget();
}

void TControl::SetShowHint(bool value) {
  // Cleared even when the value stays the same, unlike in SetColor: naming a value is enough to
  // stop following the parent.
  FParentShowHint = false;
  if (value == FShowHint) return;
  FShowHint = value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool value) {
  if (value == FParentShowHint) return;
  FParentShowHint = value;
  if (FParent && value && !ComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::HandleParentShowHintChanged() {
  if (!FParentShowHint || !FParent) return;
  SetShowHint(FParent->ShowHint());
  // SetShowHint has just cleared the flag, so it is restored last.
  FParentShowHint = true;
}

void TControl::ApplyHintToWidget() {
  // An empty tool tip makes Qt show none. FHint keeps its text, so turning ShowHint on again
  // brings the hint back.
  if (FWidget) FWidget->setToolTip(FShowHint ? ToQString(FHint) : QString());
}

void TControl::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::ApplyCursorToWidget() {
  if (!FWidget) return;
  // unsetCursor lets the widget show its parent's cursor, whereas CursorShape would turn crDefault
  // into a fixed arrow.
  if (FCursor == crDefault)
    FWidget->unsetCursor();
  else
    FWidget->setCursor(QCursor(CursorShape(FCursor)));
}

// ---- Painting ----------------------------------------------------------------------

void TControl::Invalidate() {
  // Only marks the image as stale. The painting is done by the next paint event through
  // PaintWidget, or earlier by Update, so several changes in a row cost one painting.
  FNeedsPaint = true;
  if (FWidget) FWidget->update();
}

void TControl::Repaint() {
  // Cleared before painting, so an Invalidate made while PaintControl runs is not lost.
  FNeedsPaint = false;
  PaintControl(!FControlStyle.Contains(csOpaque));
  // The image is painted even when no widget is visible; a visible one shows it at once instead of
  // waiting for the event loop.
  if (FWidget && FWidget->isVisible()) FWidget->repaint();
}

void TControl::Update() {
  if (FNeedsPaint) Repaint();
}

double TControl::PaintRatio() const {
  // The widget knows the ratio of the screen it is on. Before it exists the application's ratio
  // stands in, and 1.0 when there is no application object.
  if (FWidget) return FWidget->devicePixelRatioF();
  return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// A widget moved to a screen of another scale gets an image painted anew.
void TControl::PaintWidget() {
  const QImage* image = PaintedImage();
  if (!image || !FWidget) return;
  const TDeviceScale scale(PaintRatio());
  // Size and ratio are both compared, because an image with the right number of pixels but another
  // ratio would be drawn at the wrong size.
  if (FNeedsPaint || image->size() != scale.BufferSize(FWidth, FHeight) || image->devicePixelRatio() != scale.Ratio()) {
    FNeedsPaint = false;
    PaintControl(!FControlStyle.Contains(csOpaque));
  }
  QPainter painter(FWidget);
  painter.drawImage(0, 0, *image);
}

// ---- Widget ------------------------------------------------------------------------

QWidget* TControl::CreateWidget(QWidget* parentWidget) {
  auto* widget = new TControlWidget(this, parentWidget);
  // Keeps this widget from taking the keyboard focus by click or Tab.
  widget->setFocusPolicy(Qt::NoFocus);
  return widget;
}

void TControl::CreateWidgetUnder(QWidget* parentWidget) {
  if (FWidget) return;
  FWidget = CreateWidget(parentWidget);
  FWidget->setProperty(ControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
  // Without tracking, Qt reports mouse moves only while a button is held, and MouseMove would miss
  // the others.
  FWidget->setMouseTracking(true);
  FBridge = new TWidgetBridge(this, FWidget);
  FWidget->installEventFilter(FBridge);
  FMouseInClient = false;
  // Makes the first paint event render the image afresh, even if one was painted for an earlier
  // widget.
  FNeedsPaint = true;
  ApplyBoundsToWidget();
  ApplyHintToWidget();
  ApplyCursorToWidget();
  // Runs with bounds, hint and cursor applied but before the widget is made visible under its
  // parent.
  WidgetCreated();
  if (parentWidget) FWidget->setVisible(FVisible);
  TAccessibilityHook::Notify(this, acWidgetCreated);
}

void TControl::DestroyWidget() {
  if (!FWidget) return;
  // Called while FWidget is still set, so the widget can still be reached from there.
  WidgetDestroying();
  QWidget* widget = FWidget;
  // Cleared before the widget is taken apart, so calls that come back into the control meanwhile
  // find no widget: Invalidate, for one, then just sets its flag.
  FWidget = nullptr;
  // The bridge and the TControlWidget were both given this control's address. They must let go of
  // it because, with deleteLater, the widget outlives this call and possibly the control.
  FBridge->Detach();
  FBridge = nullptr;
  FMouseInClient = false;
  FControlState.Exclude(csLButtonDown);
  // A press begun on the old widget must not turn into a click when the button is released over a
  // new one.
  FControlState.Exclude(csClicked);
  if (auto* plain = dynamic_cast<TControlWidget*>(widget)) plain->Detach();
  widget->setProperty(ControlProperty, QVariant());
  // A widget may be taken down from inside one of its own events (a click
  // handler that recreates its button); it then goes when Qt is done with it.
  if (TWidgetBridge::AnyDispatching()) {
    // Deletion waits for the event loop, so the widget is hidden now to be gone from the screen at
    // once.
    widget->hide();
    widget->deleteLater();
  } else {
    delete widget;
  }
}
