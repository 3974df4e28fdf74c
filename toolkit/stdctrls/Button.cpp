/*
 * Turns mouse, keyboard and form messages into clicks and into two separate states. Pressed is
 * worked out on demand by Down() from the Space flag, the mouse capture and the pointer flag;
 * active is stored by SetActive and mirrored into the style word through BM_SETSTYLE. The input
 * handlers change the flags, ask for a repaint and pass the event on to the inherited handler.
 * Painting goes from the outside in, each frame step shrinking the rectangle that the next step
 * fills.
 */
#include "toolkit/stdctrls/Button.h"

#include <QWidget>

#include "toolkit/DialogKeyClick.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/stdctrls/Edges.h"

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  // A quick second click is a click of its own, not a double click.
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csOpaque});
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

const TPropertyTable& TButton::ClassProperties() {
  static const TPropertyTable table = TPropertyTable(&TWinControl::ClassProperties())
                                          .Boolean("Default", &TButton::SetDefault)
                                          .Boolean("Cancel", &TButton::SetCancel)
                                          .IntegerOrIdent("ModalResult", &TButton::SetModalResult, ModalResultIdents());
  return table;
}

void TButton::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  TForm* form = GetParentForm(this);
  // Inside a loaded form the focus also counts, so the question goes through the form with its
  // present focused control. Without a form, or while loading, FDefault alone decides.
  if (form && !ComponentState().Contains(csLoading))
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<intptr_t>(form->FocusedControl()));
  else
    SetActive(value);
}

void TButton::Loaded() {
  TCustomControl::Loaded();
  // Properties read during loading skipped the form message in SetDefault, so the active state is
  // set again from the final value.
  SetActive(FDefault);
}

void TButton::WidgetCreated() {
  TCustomControl::WidgetCreated();
  // Qt::ClickFocus keeps the widget out of Qt's own Tab chain.
  Widget()->setFocusPolicy(Qt::ClickFocus);
}

// Space holds the button down wherever the pointer is. The mouse needs both parts: dragging off
// the button keeps the capture but clears FPointerInside, so it rises, and dragging back presses
// it again.
bool TButton::Down() const { return FSpaceDown || (MouseCapture() && FPointerInside); }

void TButton::Click() {
  // The Space press ends before the handler runs, so the button does not stay drawn as pressed
  // during a long OnClick.
  ReleaseSpace();
  Repaint();
  // Set ahead of the inherited Click, so a handler that gives the form another result has the last
  // word.
  if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TCustomControl::Click();
}

intptr_t TButton::StyleWord() const { return TCustomControl::StyleWord() | FButtonStyle.Bits(); }

// ---- Messages ----------------------------------------------------------------------

void TButton::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      if (!ClickOnDialogKey(*this, message, FActive, FCancel)) TCustomControl::WndProc(message);
      return;
    case CM_FOCUSCHANGED: HandleFocusChanged(message); return;
    case BM_SETSTYLE: FButtonStyle.Take(message, *this); return;
    default: break;
  }
  TCustomControl::WndProc(message);
}

// While a button has the focus it is the active one; otherwise the default
// button is.
void TButton::HandleFocusChanged(TMessage& message) {
  auto* focused = reinterpret_cast<TControl*>(message.LParam);
  // With OK as the default button and Cancel focused, OK gets false and Cancel true. When an edit
  // box takes the focus, or nothing has it, the cast gives null and each button falls back to its
  // FDefault.
  SetActive(dynamic_cast<TButton*>(focused) ? focused == this : FDefault);
  TCustomControl::WndProc(message);
}

void TButton::SetActive(bool value) {
  FActive = value;
  const intptr_t style = value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // Only the type bits are compared, since StyleWord also carries the inherited bits. The message
  // is sent just on a difference, so focus changes that leave the button as it was cost no style
  // change.
  if ((StyleWord() & BS_TYPEMASK) != style) Perform(BM_SETSTYLE, style, 1);
}

// ---- Mouse and keys ------------------------------------------------------------------

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    if (CanFocus() && !Focused()) SetFocus();
    // The press itself counts as inside, as no MouseMove need come before the release.
    FPointerInside = true;
    Repaint();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
  if (MouseCapture()) {
    const bool inside = PtInRect(Rect(0, 0, Width(), Height()), Point(x, y));
    // Repaints only when the pointer crosses the edge, not on each move.
    if (inside != FPointerInside) {
      FPointerInside = inside;
      Repaint();
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    // Cleared before the inherited handler, so Down() is already false for the mouse even if the
    // capture is still held.
    FPointerInside = false;
    Repaint();
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TButton::KeyDown(uint16_t& key, TShiftState shift) {
  // A held key repeats its press; the flag lets only the first one repaint.
  if (key == VK_SPACE && !FSpaceDown) {
    FSpaceDown = true;
    Repaint();
  }
  TCustomControl::KeyDown(key, shift);
}

void TButton::KeyUp(uint16_t& key, TShiftState shift) {
  // Clicks only if the press was seen here too. DoExit clears the flag, so a Space released after
  // the focus has moved away and come back does nothing.
  if (key == VK_SPACE && FSpaceDown) Click();
  TCustomControl::KeyUp(key, shift);
}

void TButton::ReleaseSpace() { FSpaceDown = false; }

void TButton::DoEnter() {
  Invalidate();
  TCustomControl::DoEnter();
}

void TButton::DoExit() {
  ReleaseSpace();
  Invalidate();
  TCustomControl::DoExit();
}

// ---- Painting: frame, face, content, focus --------------------------------------------

void TButton::Paint() {
  // Read once, so that frame and content agree on the state.
  const bool down = Down();
  TRect rect = Rect(0, 0, Width(), Height());
  PaintFrame(rect, down);
  PaintFace(rect);
  PaintContent(rect, down);
  PaintFocus();
}

// The default (or pressed) button has a dark outer line; a pressed one then
// a flat shadow line, a raised one its soft edge.
void TButton::PaintFrame(TRect& rect, bool down) {
  // At 75 by 25 an active raised button loses one line here and two to the edge, leaving a face of
  // 69 by 19. A pressed one loses one and one, leaving 71 by 21.
  if (FActive || down) Frame3D(*Canvas(), rect, cl3DDkShadow, cl3DDkShadow);
  if (down)
    Frame3D(*Canvas(), rect, clBtnShadow, clBtnShadow);
  else
    DrawEdge(*Canvas(), rect, EDGE_RAISED | BF_SOFT);
}

void TButton::PaintFace(const TRect& rect) {
  Canvas()->Brush().SetColor(Color());
  Canvas()->FillRect(rect);
}

void TButton::PaintContent(const TRect& face, bool down) {
  TRect rect = face;
  // The caption moves with the press; the offset is made on a copy, so the face stays put.
  if (down) OffsetRect(rect, 1, 1);
  DrawButtonText(Caption(), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TButton::DrawButtonText(const std::string& text, TRect rect, unsigned format) {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetStyle(bsClear);
  if (Enabled()) {
    canvas.Font().SetColor(Font().Color());
    canvas.DrawText(text, rect, format);
    return;
  }
  // The light copy goes first, one pixel right and down, and the grey text over it. In the other
  // order the highlight would cover the text.
  TRect shifted = rect;
  OffsetRect(shifted, 1, 1);
  canvas.Font().SetColor(clBtnHighlight);
  canvas.DrawText(text, shifted, format);
  canvas.Font().SetColor(clBtnShadow);
  canvas.DrawText(text, rect, format);
}

void TButton::PaintFocus() {
  if (!Focused()) return;
  TRect rect = Rect(0, 0, Width(), Height());
  // The widest frame is three pixels, so an inset of four keeps the focus line clear of it.
  InflateRect(rect, -4, -4);
  Canvas()->DrawFocusRect(rect);
}
