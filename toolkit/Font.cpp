#include "toolkit/Font.h"

#include <QFont>
#include <cmath>
#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"

namespace {

// Windows faces and the Liberation face drawn in their place. The scale turns
// the stored character height into the pixel size; "MS Sans Serif" runs
// narrower than Liberation Sans, so it is drawn one size smaller (height -11
// becomes 10 pixels) and a tenth of a pixel tighter per character: with the
// hinted (whole-pixel) advances that keep the glyphs evenly spaced, that is
// what makes every designed caption fit its width.
struct TFaceMapping {
  const char* Windows;
  const char* Face;
  double Scale;
  double Tracking = 0;  // pixels added to each character's advance
};

const TFaceMapping FaceMappings[] = {
    {"MS Sans Serif", "Liberation Sans", 10.0 / 11.0, -0.1},
    {"Microsoft Sans Serif", "Liberation Sans", 10.0 / 11.0, -0.1},
    {"Arial", "Liberation Sans", 1.0},
    {"Helvetica", "Liberation Sans", 1.0},
    {"Tahoma", "Liberation Sans", 1.0},
    {"Verdana", "Liberation Sans", 1.0},
    {"Segoe UI", "Liberation Sans", 1.0},
    {"Times New Roman", "Liberation Serif", 1.0},
    {"MS Serif", "Liberation Serif", 1.0},
    {"Courier New", "Liberation Mono", 1.0},
    {"Courier", "Liberation Mono", 1.0},
};

// Faces without a mapping are asked for by their own name at scale 1.
const TFaceMapping* MappingFor(const std::string& name) {
  for (const TFaceMapping& m : FaceMappings)
    if (SameText(m.Windows, name)) return &m;
  return nullptr;
}

}  // namespace

TFont::TFont() = default;

TFont::TFont(const TFont& other)
    : TPersistent(),
      FName(other.FName),
      FHeight(other.FHeight),
      FColor(other.FColor),
      FStyle(other.FStyle),
      FCharset(other.FCharset) {}

TFont& TFont::operator=(const TFont& other) {
  Assign(other);
  return *this;
}

const TPropertyTable& TFont::ClassProperties() {
  static const TIdentTable styles = {
      {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
  static const TIdentTable charsets = {{"ANSI_CHARSET", 0},         {"DEFAULT_CHARSET", 1},   {"SYMBOL_CHARSET", 2},
                                       {"EASTEUROPE_CHARSET", 238}, {"RUSSIAN_CHARSET", 204}, {"GREEK_CHARSET", 161},
                                       {"TURKISH_CHARSET", 162},    {"BALTIC_CHARSET", 186},  {"OEM_CHARSET", 255}};
  static const TPropertyTable table = TPropertyTable()
                                          .String("Name", &TFont::SetName)
                                          .Integer("Height", &TFont::SetHeight)
                                          .Integer("Size", &TFont::SetSize)
                                          .Color("Color", &TFont::SetColor)
                                          .Set("Style", &TFont::SetStyle, styles)
                                          .IntegerOrIdent("Charset", &TFont::SetCharset, charsets);
  return table;
}

void TFont::SetName(const std::string& value) {
  if (value == FName) return;
  FName = value;
  Changed();
}

void TFont::SetHeight(int value) {
  if (value == FHeight) return;
  FHeight = value;
  Changed();
}

int TFont::Size() const {
  // Points from pixels, rounded as the height was rounded from points.
  const double points = -FHeight * 72.0 / PixelsPerInch;
  return static_cast<int>(std::lround(points));
}

void TFont::SetSize(int points) { SetHeight(-static_cast<int>(std::lround(points * PixelsPerInch / 72.0))); }

void TFont::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TFont::SetCharset(TFontCharset value) {
  if (value == FCharset) return;
  FCharset = value;
  Changed();
}

void TFont::Assign(const TFont& source) {
  if (SameAs(source)) return;
  FName = source.FName;
  FHeight = source.FHeight;
  FColor = source.FColor;
  FStyle = source.FStyle;
  FCharset = source.FCharset;
  Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return FName == other.FName && FHeight == other.FHeight && FColor == other.FColor && FStyle == other.FStyle &&
         FCharset == other.FCharset;
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

int TFont::PixelSize() const {
  const TFaceMapping* mapping = MappingFor(FName);
  const double scale = mapping ? mapping->Scale : 1.0;
  // A positive height is the cell height, internal leading included; the
  // character height is about seven eighths of it.
  const double character = FHeight < 0 ? -FHeight : FHeight * 7.0 / 8.0;
  const int pixels = static_cast<int>(std::lround(character * scale));
  return pixels < 1 ? 1 : pixels;
}

QFont TFont::ToQFont(double ratio) const {
  const TFaceMapping* mapping = MappingFor(FName);
  QFont font(mapping ? QString::fromLatin1(mapping->Face) : ToQString(FName));
  font.setPixelSize(PixelSize());
  font.setBold(FStyle.Contains(fsBold));
  font.setItalic(FStyle.Contains(fsItalic));
  font.setUnderline(FStyle.Contains(fsUnderline));
  font.setStrikeOut(FStyle.Contains(fsStrikeOut));
  font.setKerning(false);
  if (ratio != 1.0) {
    // Smoothed and unhinted, as fine screens show text: the glyphs keep their
    // drawn shapes and fall between device pixels where they must.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
  }
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  font.setHintingPreference(QFont::PreferFullHinting);
  if (mapping && mapping->Tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, mapping->Tracking);
  return font;
}
