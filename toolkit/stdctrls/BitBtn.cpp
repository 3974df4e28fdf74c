/*
 * Gives a push button a picture beside its caption. SetKind looks the kind up in a table and
 * passes its roles, result and caption on to the TButton setters, while StockGlyph builds the
 * picture from rows of characters. ContentLayout is the one place that positions picture and
 * caption; painting and GlyphRect both go through it, so they agree for the same face. A null
 * picture stands for none throughout.
 */
#include "toolkit/stdctrls/BitBtn.h"

#include <span>
#include <string_view>
#include "toolkit/PropertyTable.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

// What each kind stands for.
struct TKindInfo {
  TBitBtnKind Kind;
  const char* Caption;
  bool Default;
  bool Cancel;
  TModalResult Result;
};

// The bkCustom entry must stay first, because InfoOf falls back to it for a kind that is not
// listed.
const TKindInfo KindTable[] = {
    {bkCustom, "", false, false, mrNone},
    {bkOK, "OK", true, false, mrOk},
    {bkCancel, "Cancel", false, true, mrCancel},
};

const TKindInfo& InfoOf(TBitBtnKind kind) {
  for (const TKindInfo& info : KindTable)
    if (info.Kind == kind) return info;
  return KindTable[0];
}

// The check mark: dark green outline, green body.
constexpr const char* CheckRows[] = {
    "............DD.", "...........DGGD", "..........DGGD.", ".........DGGD..", "DD......DGGD...", "DGD....DGGD....",
    "DGGD..DGGD.....", ".DGGDDGGD......", "..DGGGGD.......", "...DGGD........", "....DD.........",
};

// The cross: dark red outline, red body.
constexpr const char* CrossRows[] = {
    "DD.......DD", "DRD.....DRD", ".DRD...DRD.", "..DRD.DRD..", "...DRDRD...", "....DRD....",
    "...DRDRD...", "..DRD.DRD..", ".DRD...DRD.", "DRD.....DRD", "DD.......DD",
};

// Body pixels ('G' or 'R') in the body colour, outline pixels ('D') in the
// edge colour.
QImage GlyphFromRows(std::span<const char* const> rows, QRgb body, QRgb edge) {
  // The first row sets the width, so the rows must all be equally long; a shorter one would be
  // read past its end.
  const int width = static_cast<int>(std::string_view(rows.front()).size());
  QImage image(width, static_cast<int>(rows.size()), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < width; ++x) {
      const char code = rows[y][x];
      if (code != '.') image.setPixel(x, y, code == 'D' ? edge : body);
    }
  return image;
}

// The picture's shape in one colour.
QImage Silhouette(const QImage& glyph, TColor color) {
  QImage shape = glyph.convertToFormat(QImage::Format_ARGB32);
  // The alpha is forced to opaque, so partly transparent pixels of the picture come out solid and
  // only fully transparent ones stay clear.
  const QRgb rgb = ColorToQRgb(color) | 0xFF000000u;
  for (int y = 0; y < shape.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(shape.scanLine(y));
    for (int x = 0; x < shape.width(); ++x)
      if (qAlpha(line[x]) != 0) line[x] = rgb;
  }
  return shape;
}

}  // namespace

QImage StockGlyph(TBitBtnKind kind) {
  switch (kind) {
    case bkOK: return GlyphFromRows(CheckRows, qRgb(0x00, 0xA0, 0x00), qRgb(0x00, 0x50, 0x00));
    case bkCancel: return GlyphFromRows(CrossRows, qRgb(0xD0, 0x00, 0x00), qRgb(0x70, 0x00, 0x00));
    default: return QImage();
  }
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

const TPropertyTable& TBitBtn::ClassProperties() {
  // Must come before the property table, whose initialiser uses it.
  static const TIdentTable kinds = {{"bkCustom", bkCustom}, {"bkOK", bkOK}, {"bkCancel", bkCancel}};
  static const TPropertyTable table = TPropertyTable(&TButton::ClassProperties())
                                          .Enum("Kind", &TBitBtn::SetKind, kinds)
                                          .Integer("Spacing", &TBitBtn::SetSpacing);
  return table;
}

void TBitBtn::SetKind(TBitBtnKind value) {
  if (value == FKind) return;
  FKind = value;
  const TKindInfo& info = InfoOf(value);
  // Switching to bkCustom clears the picture here but leaves the roles, the result and the caption
  // as the former kind set them.
  FGlyph = StockGlyph(value);
  if (value != bkCustom) {
    SetDefault(info.Default);
    SetCancel(info.Cancel);
    SetModalResult(info.Result);
    const bool loading = ComponentState().Contains(csLoading);
    // While a layout is loading, the stock caption fills in only for an empty one, so a caption
    // already read is not replaced.
    if (!loading || Caption().empty()) SetCaption(info.Caption);
  }
  Invalidate();
}

void TBitBtn::SetSpacing(int value) {
  if (value == FSpacing) return;
  FSpacing = value;
  Invalidate();
}

// Picture and caption side by side, the pair centred in the face.
TRect TBitBtn::ContentLayout(const TRect& face, TRect& textRect) const {
  // Measures on a canvas of its own with the button's font, so the layout can be asked for outside
  // painting.
  TCanvas measure;
  measure.Font().Assign(Font());
  TRect text = Rect(0, 0, 0, 0);
  if (!Caption().empty()) measure.DrawText(Caption(), text, DT_CALCRECT | DT_SINGLELINE);
  const int glyphWidth = FGlyph.isNull() ? 0 : FGlyph.width();
  const int glyphHeight = FGlyph.isNull() ? 0 : FGlyph.height();
  // The gap counts only when there is both a picture and a caption; either one alone is centred by
  // itself.
  const int spacing = glyphWidth > 0 && text.Width() > 0 ? FSpacing : 0;
  const int total = glyphWidth + spacing + text.Width();
  // In a 75 by 25 button the face from GlyphRect runs from 2 to 73. A picture 15 wide, a gap of 4
  // and a caption of 20 make 39, so the picture starts at 2 + (71 - 39 + 1) / 2 = 18 and the
  // caption at 37. Adding 1 puts an odd spare pixel on the left.
  const int left = face.Left + (face.Width() - total + 1) / 2;
  const TRect glyph = Bounds(left, face.Top + (face.Height() - glyphHeight + 1) / 2, glyphWidth, glyphHeight);
  textRect = Bounds(glyph.Right + spacing, face.Top, text.Width(), face.Height());
  return glyph;
}

// Describes the button when it is not pressed; the one-pixel shift of PaintContent is not
// included.
TRect TBitBtn::GlyphRect() const {
  TRect face = Rect(0, 0, Width(), Height());
  InflateRect(face, -2, -2);
  TRect text;
  return ContentLayout(face, text);
}

void TBitBtn::PaintContent(const TRect& face, bool down) {
  TRect area = face;
  // Shifting the area before the layout moves picture and caption together.
  if (down) OffsetRect(area, 1, 1);
  TRect text;
  const TRect glyph = ContentLayout(area, text);
  PaintGlyph(glyph.Left, glyph.Top);
  DrawButtonText(Caption(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// A disabled picture is drawn embossed in the shadow colours. The canvas
// scales the picture smoothly on a scaled screen.
void TBitBtn::PaintGlyph(int x, int y) {
  if (FGlyph.isNull()) return;
  TCanvas& canvas = *Canvas();
  if (Enabled()) {
    canvas.Draw(x, y, TBitmap(FGlyph));
    return;
  }
  // The highlight copy goes first, one pixel down and right, so that the shadow copy covers all of
  // it but the lit rim.
  canvas.Draw(x + 1, y + 1, TBitmap(Silhouette(FGlyph, clBtnHighlight)));
  canvas.Draw(x, y, TBitmap(Silhouette(FGlyph, clBtnShadow)));
}
