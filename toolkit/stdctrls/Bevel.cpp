/*
 * Paints a bevel as one-pixel lines in two button colours: the style decides which colour comes
 * first, the shape which edges are drawn. Paint makes both choices and hands the work to BevelRect
 * and Line. The setters, which the property table also uses, ask for a repaint only when the value
 * really changes.
 */
#include "toolkit/stdctrls/Bevel.h"

#include "toolkit/PropertyTable.h"

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

const TPropertyTable& TBevel::ClassProperties() {
  static const TIdentTable shapes = {{"bsBox", bsBox},           {"bsFrame", bsFrame},
                                     {"bsTopLine", bsTopLine},   {"bsBottomLine", bsBottomLine},
                                     {"bsLeftLine", bsLeftLine}, {"bsRightLine", bsRightLine},
                                     {"bsSpacer", bsSpacer}};
  static const TIdentTable styles = {{"bsLowered", bsLowered}, {"bsRaised", bsRaised}};
  static const TPropertyTable table = TPropertyTable(&TControl::ClassProperties())
                                          .Enum("Shape", &TBevel::SetShape, shapes)
                                          .Enum("Style", &TBevel::SetStyle, styles);
  return table;
}

void TBevel::SetShape(TBevelShape value) {
  if (value == FShape) return;
  FShape = value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Invalidate();
}

void TBevel::Line(int x1, int y1, int x2, int y2, TColor color) {
  Canvas()->Pen().SetColor(color);
  Canvas()->MoveTo(x1, y1);
  Canvas()->LineTo(x2, y2);
}

// Top and left edges in one colour, right and bottom in the other; the
// rectangle's right and bottom are its last pixels.
void TBevel::BevelRect(const TRect& r, TColor topColor, TColor bottomColor) {
  // The path runs from bottom left up, across, down and back, so each line starts at the corner
  // where the one before it ended.
  Line(r.Left, r.Bottom, r.Left, r.Top, topColor);
  Line(r.Left, r.Top, r.Right, r.Top, topColor);
  Line(r.Right, r.Top, r.Right, r.Bottom, bottomColor);
  Line(r.Right, r.Bottom, r.Left, r.Bottom, bottomColor);
}

// A lowered bevel is shadow above and left, highlight below and right; a
// raised one the other way round. A frame is two boxes, one pixel apart.
void TBevel::Paint() {
  const bool lowered = FStyle == bsLowered;
  const TColor top = lowered ? clBtnShadow : clBtnHighlight;
  const TColor bottom = lowered ? clBtnHighlight : clBtnShadow;
  // These are the last column and row inside the control: a width of 50 gives 49.
  const int right = Width() - 1;
  const int bottomRow = Height() - 1;
  Canvas()->Pen().SetWidth(1);
  switch (FShape) {
    case bsBox: BevelRect(Rect(0, 0, right, bottomRow), top, bottom); break;
    case bsFrame:
      // At 50 x 50 the first box spans 0 to 48 and the second 1 to 49 with the colours exchanged.
      // The boxes cross at (48, 1) and (1, 48), where the second, drawn later, wins.
      BevelRect(Rect(0, 0, right - 1, bottomRow - 1), top, bottom);
      BevelRect(Rect(1, 1, right, bottomRow), bottom, top);
      break;
    case bsTopLine:
      // The single-line shapes are two adjacent lines. They run to Width() or Height(), one past
      // the last pixel, so the edge pixel is covered even if LineTo leaves out its end point.
      Line(0, 0, Width(), 0, top);
      Line(0, 1, Width(), 1, bottom);
      break;
    case bsBottomLine:
      // The pair must end on the last row: a height of 50 uses rows 48 and 49.
      Line(0, bottomRow - 1, Width(), bottomRow - 1, top);
      Line(0, bottomRow, Width(), bottomRow, bottom);
      break;
    case bsLeftLine:
      Line(0, 0, 0, Height(), top);
      Line(1, 0, 1, Height(), bottom);
      break;
    case bsRightLine:
      Line(right - 1, 0, right - 1, Height(), top);
      Line(right, 0, right, Height(), bottom);
      break;
    // A spacer draws nothing and only takes up its area.
    case bsSpacer: break;
  }
}
