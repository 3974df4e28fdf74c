#include "Label.h"

#include "PropertyTable.h"

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 17); }

const TPropertyTable& TLabel::ClassProperties() {
  static const TIdentTable alignments = {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
  static const TPropertyTable table = TPropertyTable(&TControl::ClassProperties())
      .Boolean("AutoSize", &TLabel::SetAutoSize)
      .Enum("Alignment", &TLabel::SetAlignment, alignments)
      .Boolean("Transparent", &TLabel::SetTransparent)
      .Boolean("WordWrap", &TLabel::SetWordWrap)
      .Boolean("ShowAccelChar", &TLabel::SetShowAccelChar);
  return table;
}

void TLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  if (value == FShowAccelChar) return;
  FShowAccelChar = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::WndProc(TMessage& message) {
  TGraphicControl::WndProc(message);
  switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED: AdjustBounds(); break;
    default: break;
  }
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

unsigned TLabel::TextFlags() const {
  unsigned flags = FWordWrap ? DT_WORDBREAK : 0;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  switch (FAlignment) {
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    default: break;
  }
  return flags;
}

// An empty caption still measures one line high.
TRect TLabel::TextExtent() {
  Canvas()->Font().Assign(Font());
  TRect rect = Rect(0, 0, FWordWrap ? Width() : 0, 0);
  const std::string& text = Caption();
  Canvas()->DrawText(text.empty() ? std::string(" ") : text, rect, TextFlags() | DT_CALCRECT);
  return rect;
}

// The left edge stays where it is, as for left-aligned text at design.
void TLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  const TRect extent = TextExtent();
  SetBounds(Left(), Top(), extent.Width(), extent.Height());
}

// ---- Painting: background, text -------------------------------------------------------

void TLabel::Paint() {
  PaintBackground();
  PaintText();
}

void TLabel::PaintBackground() {
  if (FTransparent) return;
  Canvas()->Brush().SetColor(Color());
  Canvas()->FillRect(Rect(0, 0, Width(), Height()));
}

// Disabled text is drawn embossed: a highlight one pixel down and right,
// the shadow colour on top.
void TLabel::PaintText() {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetStyle(bsClear);
  TRect rect = Rect(0, 0, Width(), Height());
  if (Enabled()) {
    canvas.DrawText(Caption(), rect, TextFlags());
    return;
  }
  TRect offset = rect;
  OffsetRect(offset, 1, 1);
  canvas.Font().SetColor(clBtnHighlight);
  canvas.DrawText(Caption(), offset, TextFlags());
  canvas.Font().SetColor(clBtnShadow);
  canvas.DrawText(Caption(), rect, TextFlags());
}
