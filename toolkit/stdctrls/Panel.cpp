/*
 * Draws a panel from the outside in and keeps its client area in step with the border. Paint hands
 * one rectangle by reference through border and bevels; the face fills what they leave of it, and
 * the caption is centred there. The setters ignore an unchanged value. Bevel and width changes
 * need only a repaint, while a new border style changes the client area, so it goes through
 * FrameChanged, which also places that area and aligns the children again.
 */
#include "toolkit/stdctrls/Panel.h"

#include "toolkit/PropertyTable.h"

namespace {

const TIdentTable& BevelCutIdents() {
  static const TIdentTable idents = {
      {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};
  return idents;
}

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks});
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
  SetParentColor(true);
}

const TPropertyTable& TPanel::ClassProperties() {
  static const TIdentTable borderStyles = {{"bsNone", bsNone}, {"bsSingle", bsSingle}};
  static const TPropertyTable table = TPropertyTable(&TWinControl::ClassProperties())
                                          .Enum("BevelInner", &TPanel::SetBevelInner, BevelCutIdents())
                                          .Enum("BevelOuter", &TPanel::SetBevelOuter, BevelCutIdents())
                                          .Integer("BevelWidth", &TPanel::SetBevelWidth)
                                          .Integer("BorderWidth", &TPanel::SetBorderWidth)
                                          .Enum("BorderStyle", &TPanel::SetBorderStyle, borderStyles);
  return table;
}

void TPanel::SetBevelInner(TBevelCut value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  Invalidate();
}

void TPanel::SetBevelWidth(int value) {
  // Widths below 1 are ignored; a bevel is turned off with bvNone, not with a width of 0.
  if (value < 1 || value == FBevelWidth) return;
  FBevelWidth = value;
  Invalidate();
}

void TPanel::SetBorderWidth(int value) {
  if (value < 0 || value == FBorderWidth) return;
  FBorderWidth = value;
  Invalidate();
}

void TPanel::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  FrameChanged();
}

void TPanel::FrameChanged() {
  ApplyBoundsToWidget();
  AlignControls();
  Invalidate();
}

TRect TPanel::ClientRect() const {
  const int border = BorderSize();
  // The border counts on both sides: a panel of 185 by 41 with bsSingle has a client area of 181
  // by 37. A panel smaller than its border gets 0, not a negative size.
  return Rect(0, 0, std::max(Width() - 2 * border, 0), std::max(Height() - 2 * border, 0));
}

QWidget* TPanel::CreateWidget(QWidget* parentWidget) {
  QWidget* widget = TCustomControl::CreateWidget(parentWidget);
  FClientArea.Create(widget);
  return widget;
}

void TPanel::ApplyBoundsToWidget() {
  TCustomControl::ApplyBoundsToWidget();
  const int border = BorderSize();
  TRect client = ClientRect();
  // ClientRect starts at 0, 0, but within the panel's own widget the area begins after the border,
  // at 2, 2 with bsSingle.
  OffsetRect(client, border, border);
  FClientArea.Place(client);
}

// ---- Painting: border, bevels, face, caption ---------------------------------------

void TPanel::Paint() {
  TRect rect = Rect(0, 0, Width(), Height());
  PaintBorder(rect);
  PaintBevels(rect);
  PaintFace(rect);
  PaintCaption(rect);
}

void TPanel::PaintBorder(TRect& rect) {
  if (FBorderStyle == bsSingle) DrawEdge(*Canvas(), rect, EDGE_SUNKEN);
}

// Each Frame3D call draws one ring and moves the rectangle inwards. With both bevels on,
// BevelWidth 1 and BorderWidth 3 there are five rings: one outer, three in the panel's own colour,
// one inner.
void TPanel::PaintBevels(TRect& rect) {
  TColor top = Color();
  TColor bottom = Color();
  if (FBevelOuter != bvNone) {
    BevelColors(FBevelOuter, Color(), top, bottom);
    for (int i = 0; i < FBevelWidth; ++i) Frame3D(*Canvas(), rect, top, bottom);
  }
  for (int i = 0; i < FBorderWidth; ++i) Frame3D(*Canvas(), rect, Color(), Color());
  if (FBevelInner != bvNone) {
    BevelColors(FBevelInner, Color(), top, bottom);
    for (int i = 0; i < FBevelWidth; ++i) Frame3D(*Canvas(), rect, top, bottom);
  }
}

void TPanel::PaintFace(const TRect& rect) {
  Canvas()->Brush().SetColor(Color());
  Canvas()->FillRect(rect);
}

void TPanel::PaintCaption(TRect rect) {
  if (Caption().empty()) return;
  // The clear brush keeps the text from painting a background of its own over the face.
  Canvas()->Brush().SetStyle(bsClear);
  Canvas()->DrawText(Caption(), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
