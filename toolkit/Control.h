#pragma once
// A control: a component with a place on its parent, published properties and
// events, that reacts to messages. Every control owns one QWidget while its
// parent's widget exists; the widget's Qt events arrive here as the messages
// and steps below (see TWidgetBridge).
//
// A control reacts to a notification by handling its number in WndProc (a
// switch that ends in the inherited call) and to input through the virtual
// steps (MouseDown, MouseUp, MouseMove, Click, ...), running the inherited
// step too. Property setters send the notifications: CM_TEXTCHANGED,
// CM_ENABLEDCHANGED, CM_VISIBLECHANGED, CM_COLORCHANGED, CM_FONTCHANGED, and
// to the children CM_PARENTCOLORCHANGED and CM_PARENTFONTCHANGED.
#include <memory>
#include <string>
#include "toolkit/Badge.h"
#include "toolkit/Colors.h"
#include "toolkit/Component.h"
#include "toolkit/Events.h"
#include "toolkit/Font.h"
#include "toolkit/Geometry.h"
#include "toolkit/Messages.h"
#include "toolkit/Set.h"

class QWidget;
class QImage;
class TWinControl;
class TForm;
class TWidgetBridge;

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csClickEvents,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem { csLButtonDown, csClicked, csFocusing, csCreating };
using TControlState = TSet<TControlStateItem>;

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeAll = -22;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TCaption = std::string;
using THelpContext = int;
enum THelpType { htKeyword, htContext };

class TControl : public TComponent {
  VELUMBRA_PUBLISHED_CLASS(TControl)

public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Messages.
  intptr_t Perform(uint32_t msg, intptr_t wParam, intptr_t lParam);
  void Perform(TMessage& message) { WndProc(message); }
  virtual void WndProc(TMessage& message);
  // The end of every WndProc chain: unhandled messages leave Result as it is.
  virtual void DefaultHandler(TMessage& message);

  // Place.
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  // Docking to an edge of the parent's client area, or filling it; the parent
  // places aligned children whenever its size or their order changes.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  virtual TPoint ClientOrigin() const;  // the client area's top left on the screen
  TPoint ScreenToClient(TPoint point) const;
  TPoint ClientToScreen(TPoint point) const;

  // Published state.
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent, and the widget is on screen.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  const TCaption& Caption() const { return FText; }
  void SetCaption(const TCaption& value) { SetText(value); }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  TFont& Font() { return *FFont; }
  const TFont& Font() const { return *FFont; }
  void SetFont(const TFont& value) { FFont->Assign(value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext value) { FHelpContext = value; }
  const std::string& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const std::string& value) { FHelpKeyword = value; }
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType value) { FHelpType = value; }
  // What a screen reader calls the control when neither its caption nor a
  // label says it (a picture's subject, a memo without a label).
  const std::string& AccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(const std::string& value);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState value) { FControlState = value; }

  // Events.
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent value) { FOnDblClick = std::move(value); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }

  // Painting. Invalidate asks for a paint when Qt next paints; Repaint paints
  // at once, so the new look is there before the caller goes on. Update paints
  // what has been invalidated.
  virtual void Invalidate();
  virtual void Repaint();
  void Update();
  void Refresh() { Repaint(); }
  // The buffer the control painted itself into (null for controls drawn by a
  // native widget).
  virtual const QImage* PaintedImage() const { return nullptr; }
  // The device pixel ratio the control paints at: its widget's, or before it
  // has one, the application's.
  double PaintRatio() const;

  // The widget on screen (null while it does not exist). Windowed controls
  // call it their handle (TWinControl::Handle).
  QWidget* Widget() const { return FWidget; }
  // Creates the widget under the given parent widget (a window when that is
  // null); called by the parent as its own widget is created. DestroyWidget
  // takes it down again (children first).
  void CreateWidgetUnder(QWidget* parentWidget);
  void DestroyWidget();
  // Paints the control's image onto its widget; called from the widget's
  // paint event.
  virtual void PaintWidget();

  // The standard click path: the left press captures and marks the control
  // clicked; the release fires Click if it lies inside, before MouseUp.
  virtual void Click();
  virtual void DblClick();
  bool MouseCapture() const { return FControlState.Contains(csLButtonDown); }
  // Whether the pointer is over the control, as the enter and leave
  // notifications last said.
  bool MouseInClient() const { return FMouseInClient; }

  TForm* ParentForm() const;

  // The parent records the control as its child (InsertControl, RemoveControl).
  void SetParentLink(TBadge<TWinControl>, TWinControl* parent) { FParent = parent; }
  // The bridge tells where the pointer is before the enter or leave notification.
  void SetMouseInClient(TBadge<TWidgetBridge>, bool value) { FMouseInClient = value; }

protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);

  // The widget that shows this control. The default is a plain widget that
  // shows PaintedImage; a control that shows a Qt widget (an edit box)
  // returns that instead.
  virtual QWidget* CreateWidget(QWidget* parentWidget);
  // Called after the widget was created and configured, before it is shown.
  virtual void WidgetCreated() {}
  virtual void WidgetDestroying() {}
  virtual void ApplyBoundsToWidget();
  // Paints the control into its image buffer, erasing it to Color first when
  // asked. Controls that draw themselves implement it (TCustomControl,
  // TGraphicControl); a native widget draws itself.
  virtual void PaintControl(bool /*erase*/) {}

private:
  void HandleMouseButton(TMessage& message, TMouseButton button, bool down, bool twice);
  void HandleMouseMove(TMessage& message);
  void HandleMouseNotify(TMessage& message);
  void HandleParentColorChanged();
  void HandleParentFontChanged();
  void HandleParentShowHintChanged();
  void FontChanged();
  void ApplyHintToWidget();
  void ApplyCursorToWidget();

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FText;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  THelpContext FHelpContext = 0;
  std::string FHelpKeyword;
  THelpType FHelpType = htContext;
  std::string FAccessibleName;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState FControlState;
  bool FMouseInClient = false;
  bool FNeedsPaint = true;

  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseEvent FOnMouseDown;
  TMouseEvent FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;

  QWidget* FWidget = nullptr;
  TWidgetBridge* FBridge = nullptr;
};

// The form a control lies on (the top of its parent chain), or null.
TForm* GetParentForm(const TControl* control);
