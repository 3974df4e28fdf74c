/*
 * Runs a push button that paints itself from four flags: hot, pressed, focused and acting as the
 * default. WndProc and the mouse, key and focus steps change a flag and then call Repaint, and
 * Paint works the whole look out again from the flags, so no drawing result is carried from one
 * paint to the next. Clicks come from a released Space, from a BN_CLICKED notification or from the
 * dialog keys handed to ClickOnDialogKey. Which button Enter clicks is settled in CMFocusChanged,
 * separately from the Default property.
 */
#include "controls/OButton.h"

#include "toolkit/DialogKeyClick.h"
#include "toolkit/Form.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/WinApi.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

// Halving divides as a signed integer, rounding toward zero: -5 gives -2.
constexpr int Half(int value) { return value / 2; }

}  // namespace

TOButton::TOButton(TComponent* AOwner) : TCustomControl(AOwner) {
  FStateBitmap = std::make_unique<TBitmap>();
  FStateBitmap->SetImage(LoadBitmap("OFF"));
  SetControlStyle(ControlStyle() + TControlStyle{csSetCaption, csOpaque});
  SetBounds(0, 0, 85, 23);
  SetActiveBorderColor(clGray);
  SetBorderColor(clSilver);
  SetRoundSize(20);
  SetTabStop(true);
}

// Defined here because the header only forward-declares TBitmap, and the unique_ptr needs the
// complete type to delete it.
TOButton::~TOButton() = default;

const TPropertyTable& TOButton::ClassProperties() {
  // Built once, on the first call, on top of the inherited table. The cast for BorderColor picks
  // the public one-argument setter, since the private one taking an index has the same name.
  static const TPropertyTable table =
      TPropertyTable(&TCustomControl::ClassProperties())
          .Color("ActiveBorderColor", &TOButton::SetActiveBorderColor)
          .Color("BorderColor", static_cast<void (TOButton::*)(TColor)>(&TOButton::SetBorderColor))
          .Boolean("Cancel", &TOButton::SetCancel)
          .Boolean("Default", &TOButton::SetDefault)
          .IntegerOrIdent("ModalResult", &TOButton::SetModalResult, ModalResultIdents())
          .Integer("RoundSize", &TOButton::SetRoundSize)
          .Event("OnMouseEnter", &TOButton::SetOnMouseEnter)
          .Event("OnMouseLeave", &TOButton::SetOnMouseLeave);
  return table;
}

// ---- Properties ------------------------------------------------------------------

void TOButton::SetBorderColor(int index, TColor value) {
  // Index 0 is the frame colour of the hot button; any other index is the plain one, as in
  // GetBorderColor.
  TColor& field = index == 0 ? FActiveBorderColor : FBorderColor;
  if (field != value) field = value;
  Repaint();
}

void TOButton::SetRoundSize(int value) {
  if (value == FRoundSize) return;
  FRoundSize = value;
  Repaint();
}

// Every rounded button of the form recomputes which one Enter clicks.
void TOButton::SetDefault(bool value) {
  FDefault = value;
  // Without a window there is nothing to recompute yet, and FActsAsDefault keeps its value until
  // the next focus message. With no active control the pointer sent is null, which CMFocusChanged
  // treats like a control that is not a rounded button.
  if (HandleAllocated())
    if (TForm* form = GetParentForm(this))
      form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<intptr_t>(form->ActiveControl()));
  Repaint();
}

void TOButton::UpdateButtonStyle(bool IsDefault) {
  if (!HandleAllocated()) return;
  const intptr_t style = IsDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // The mask leaves just the button type of the style to compare, so an unchanged type sends no
  // message. The message is taken up in WndProc by FButtonStyle, whose bits StyleWord adds; the
  // final 1 asks for a redraw.
  if ((GetWindowLong(Handle(), GWL_STYLE) & BS_TYPEMASK) != style) SendMessage(Handle(), BM_SETSTYLE, style, 1);
}

intptr_t TOButton::StyleWord() const { return TCustomControl::StyleWord() | FButtonStyle.Bits(); }

// ---- Paint -------------------------------------------------------------------------

void TOButton::Paint() {
  if (!Visible()) return;
  // The frame must come first: FillCorners floods up to its outline, and the picture, focus mark
  // and caption lie on top of its filled face.
  DrawFrame();
  if (!ParentColor()) FillCorners();
  DrawStateBitmap();
  if (FFocused) DrawFocusMark();
  DrawCaption();
}

void TOButton::DrawFrame() {
  TCanvas& canvas = *Canvas();
  // This style keeps the line inside the rectangle, so the frame of width 2 is not cut off at the
  // button's edges.
  canvas.Pen().SetStyle(psInsideFrame);
  canvas.Pen().SetColor(FMouseOver ? FActiveBorderColor : FBorderColor);
  canvas.Pen().SetWidth(FMouseOver ? 2 : 1);
  canvas.Brush().SetColor(Color());
  // The round size is the full width and height of the corner ellipse: 20 gives corners with a
  // radius of 10.
  canvas.RoundRect(0, 0, Width(), Height(), FRoundSize, FRoundSize);
}

// The corners outside the frame take the parent's colour.
void TOButton::FillCorners() {
  if (!Parent()) return;
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(Parent()->Color());
  const TColor boundary = FMouseOver ? FActiveBorderColor : FBorderColor;
  const int w = Width();
  const int h = Height();
  // Each fill starts one pixel in from a corner and spreads until it meets the frame's colour, so
  // the boundary must be the colour DrawFrame has just used. At 85 by 23 the seeds are (1,1),
  // (1,22), (84,1) and (84,22).
  canvas.FloodFill(1, 1, boundary);
  canvas.FloodFill(1, h - 1, boundary);
  canvas.FloodFill(w - 1, 1, boundary);
  canvas.FloodFill(w - 1, h - 1, boundary);
}

const char* TOButton::StatePictureName() const {
  // Tested first, so a button disabled while hot or pressed still shows the disabled picture.
  if (!Enabled()) return "DISABLED";
  if (FMouseOver && FPressed) return "DOWN";
  if (FMouseOver) return "ON";
  return "OFF";
}

// A picture missing from the resources leaves the lamp out.
void TOButton::DrawStateBitmap() {
  FStateBitmap->SetImage(LoadBitmap(StatePictureName()));
  const int bw = FStateBitmap->Width();
  const int bh = FStateBitmap->Height();
  if (bw <= 0 || bh <= 0) return;
  TRect dest = Bounds(5, Half(Height() - bh), bw, bh);
  // The same shift as in DrawCaption, so picture and text move together.
  if (FMouseOver && FPressed) OffsetRect(dest, 1, 1);
  Canvas()->Brush().SetStyle(bsClear);
  // Black pixels of the picture are the ones replaced by the brush, which is why the brush is set
  // just before.
  Canvas()->BrushCopy(dest, *FStateBitmap, Rect(0, 0, bw, bh), clBlack);
}

void TOButton::UseCaptionFont() {
  TCanvas& canvas = *Canvas();
  canvas.Font().Assign(Font());
  canvas.Brush().SetStyle(bsClear);
  // Bold follows the Default property, not FActsAsDefault, so it stays while another button has
  // the focus. It replaces the whole style set: an italic font loses its italics here.
  if (FDefault) canvas.Font().SetStyle({fsBold});
}

// The caption's width without its accelerator mark: one "&" is taken off,
// however many there are.
int TOButton::CaptionWidth() const {
  // Measures with the font now on the canvas, so UseCaptionFont has to run before it; bold text
  // would otherwise be measured too narrow.
  TCanvas& canvas = *const_cast<TOButton*>(this)->Canvas();
  int width = canvas.TextWidth(Caption());
  if (Caption().find('&') != std::string::npos) width -= canvas.TextWidth("&");
  return width;
}

void TOButton::DrawFocusMark() {
  UseCaptionFont();
  // The margins put the mark 1 pixel above and below the text and 3 on either side. In a width of
  // 85, a caption of 40 starts at 22 and its mark, 46 wide, at 19.
  const int th = Canvas()->TextHeight(Caption()) + 2;
  const int tw = CaptionWidth() + 6;
  Canvas()->DrawFocusRect(Bounds(Half(Width() - tw), Half(Height() - th), tw, th));
}

void TOButton::DrawCaption() {
  UseCaptionFont();
  // Has to follow UseCaptionFont, which assigns the control's font and with it the colour.
  if (!Enabled()) Canvas()->Font().SetColor(clGray);
  const int tw = CaptionWidth();
  const int th = Canvas()->TextHeight(Caption());
  const int x = Half(Width() - tw);
  const int y = Half(Height() - th);
  // Equal margins on both sides: width 85 and text 40 give 22 to 63, one pixel to spare. A caption
  // wider than the button gets a negative x and runs over both edges alike.
  TRect r = Rect(x, y, Width() - x, y + th);
  if (FMouseOver && FPressed) OffsetRect(r, 1, 1);
  Canvas()->DrawText(Caption(), r, 0);
}

// ---- Mouse and keyboard steps ----------------------------------------------------

void TOButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft || !Enabled()) return;
  SetFocus();
  FPressed = true;
  Repaint();
  // Called last, so whatever the inherited step runs finds the button already focused and drawn
  // pressed.
  TCustomControl::MouseDown(button, shift, x, y);
}

void TOButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft || !Enabled()) return;
  FPressed = false;
  Repaint();
  TCustomControl::MouseUp(button, shift, x, y);
}

void TOButton::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_SPACE) {
    // The pressed look needs both flags; without this one Space would show OFF while the pointer
    // is elsewhere.
    FMouseOver = true;
    FPressed = true;
    Repaint();
  }
  TCustomControl::KeyDown(key, shift);
}

// The release clicks even without a press before it, after the button has
// been drawn released; the hot state follows the pointer.
void TOButton::KeyUp(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyUp(key, shift);
  // Tested after the inherited step, which gets the key by reference: if that step changes the
  // key, no click follows.
  if (key != VK_SPACE) return;
  const TPoint pointer = ScreenToClient(GetCursorPos());
  FMouseOver = PtInRect(ClientRect(), pointer);
  FPressed = false;
  Repaint();
  Click();
}

void TOButton::DoEnter() {
  TCustomControl::DoEnter();
  FFocused = true;
  Repaint();
}

void TOButton::DoExit() {
  TCustomControl::DoExit();
  FFocused = false;
  Repaint();
}

// ---- Messages ------------------------------------------------------------------------

void TOButton::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEMOVE: WMMouseMove(message); return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      // Enter is judged by FActsAsDefault, not FDefault. A key that clicks nothing goes on to the
      // inherited handling.
      if (!ClickOnDialogKey(*this, message, FActsAsDefault, FCancel)) TCustomControl::WndProc(message);
      return;
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
      TCustomControl::WndProc(message);
      Repaint();
      return;
    case CM_FOCUSCHANGED: CMFocusChanged(message); return;
    case CM_MOUSEENTER: CMMouseEnter(message); return;
    case CM_MOUSELEAVE: CMMouseLeave(message); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(message); return;
    case CM_TEXTCHANGED: CMTextChanged(message); return;
    case CN_COMMAND: CNCommand(message); return;
    case BM_SETSTYLE: FButtonStyle.Take(message, *this); return;
    default: TCustomControl::WndProc(message); return;
  }
}

// Hot as soon as the pointer moves inside; only leaving clears it.
void TOButton::WMMouseMove(TMessage& message) {
  // The flag test spares a repaint on every move, and the rectangle test leaves out moves reported
  // from outside the button.
  if (!FMouseOver && PtInRect(ClientRect(), SmallPointFromLParam(message.LParam))) {
    FMouseOver = true;
    Repaint();
  }
  TCustomControl::WndProc(message);
}

// While a rounded button has the focus, Enter is that button's; while any
// other control (or none) has it, Enter belongs to the Default button.
void TOButton::CMFocusChanged(TMessage& message) {
  auto* sender = reinterpret_cast<TControl*>(message.LParam);
  // With a Default button OK and a second button Cancel, focus on Cancel makes Cancel act as the
  // default and OK not; focus on an edit field gives it back to OK. A null sender fails the cast
  // and takes the second branch.
  if (auto* button = dynamic_cast<TOButton*>(sender))
    FActsAsDefault = button == this;
  else
    FActsAsDefault = FDefault;
  UpdateButtonStyle(FActsAsDefault);
  TCustomControl::WndProc(message);
}

void TOButton::CMMouseEnter(TMessage& message) {
  TCustomControl::WndProc(message);
  if (Enabled()) {
    FMouseOver = true;
    Repaint();
  }
  // Called for a disabled button too; only the hot look depends on Enabled.
  if (FOnMouseEnter) FOnMouseEnter(this, message);
}

void TOButton::CMMouseLeave(TMessage& message) {
  TCustomControl::WndProc(message);
  if (Enabled()) {
    FMouseOver = false;
    Repaint();
  }
  if (FOnMouseLeave) FOnMouseLeave(this, message);
}

void TOButton::CMParentColorChanged(TMessage& message) {
  TCustomControl::WndProc(message);
  RecreateWnd();
}

// A new caption may be narrower than the old one: this repaint starts from a
// background erased to the button's colour.
void TOButton::CMTextChanged(TMessage& message) {
  DefaultHandler(message);
  SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
  // Must be a Repaint, which draws at once: a paint left for later would run after csOpaque is
  // back and skip the erasing.
  Repaint();
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
}

void TOButton::CNCommand(TMessage& message) {
  // The notification code is in the high word; other codes are dropped.
  if (HiWord(message.WParam) == BN_CLICKED) Click();
}
