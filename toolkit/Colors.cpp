/*
 * Converts between TColor, with red in the lowest byte, and Qt's QRgb, with blue there, and
 * between colours and their identifiers. System colours are first resolved by ColorToRGB, which
 * looks up the table and asks the application's palette; ColorToQRgb builds on that. The name
 * functions work on the unresolved value, so a system colour keeps its identity when turned into
 * text. The only shared state is two constant tables.
 */
#include "toolkit/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <utility>
#include <vector>
#include "toolkit/TextUtils.h"

namespace {

// System colours: the palette role that stands for each, and the colour used
// when there is no application (and so no palette) yet.
struct TSystemColor {
  // Matches the lowest byte of a system colour's value.
  int Index;
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
  // Written in TColor order, so 0x800000 is a dark blue, not a dark red.
  TColor Fallback;
};

const TSystemColor SystemColors[] = {
    {0, QPalette::Active, QPalette::Button, 0xC8C8C8},
    {1, QPalette::Active, QPalette::Window, 0x808000},
    {2, QPalette::Active, QPalette::Highlight, 0x800000},
    {3, QPalette::Inactive, QPalette::Highlight, 0x808080},
    {4, QPalette::Active, QPalette::Window, 0xC0C0C0},
    {5, QPalette::Active, QPalette::Base, 0xFFFFFF},
    {6, QPalette::Active, QPalette::Shadow, 0x000000},
    {7, QPalette::Active, QPalette::WindowText, 0x000000},
    {8, QPalette::Active, QPalette::Text, 0x000000},
    {9, QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},
    {10, QPalette::Active, QPalette::Button, 0xC0C0C0},
    {11, QPalette::Active, QPalette::Button, 0xC0C0C0},
    {12, QPalette::Active, QPalette::Mid, 0x808080},
    {13, QPalette::Active, QPalette::Highlight, 0x800000},
    {14, QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},
    {15, QPalette::Active, QPalette::Button, 0xC0C0C0},
    {16, QPalette::Active, QPalette::Mid, 0x808080},
    {17, QPalette::Disabled, QPalette::Text, 0x808080},
    {18, QPalette::Active, QPalette::ButtonText, 0x000000},
    {19, QPalette::Inactive, QPalette::HighlightedText, 0xC0C0C0},
    {20, QPalette::Active, QPalette::Light, 0xFFFFFF},
    {21, QPalette::Active, QPalette::Shadow, 0x000000},
    {22, QPalette::Active, QPalette::Midlight, 0xDFDFDF},
    {23, QPalette::Active, QPalette::ToolTipText, 0x000000},
    {24, QPalette::Active, QPalette::ToolTipBase, 0xE1FFFF},
};

// Leaves the top byte zero, so the result is a plain colour and the palette's alpha is lost.
TColor FromQColor(const QColor& c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

const std::vector<std::pair<std::string, TColor>>& ColorNames() {
  // The order matters: ColorToIdent returns the first name whose value matches, so of two names
  // with equal values the earlier one is written.
  static const std::vector<std::pair<std::string, TColor>> names = {
      {"clBlack", clBlack},
      {"clMaroon", clMaroon},
      {"clGreen", clGreen},
      {"clOlive", clOlive},
      {"clNavy", clNavy},
      {"clPurple", clPurple},
      {"clTeal", clTeal},
      {"clGray", clGray},
      {"clSilver", clSilver},
      {"clRed", clRed},
      {"clLime", clLime},
      {"clYellow", clYellow},
      {"clBlue", clBlue},
      {"clFuchsia", clFuchsia},
      {"clAqua", clAqua},
      {"clWhite", clWhite},
      {"clNone", clNone},
      {"clDefault", clDefault},
      {"clScrollBar", clScrollBar},
      {"clBackground", clBackground},
      {"clActiveCaption", clActiveCaption},
      {"clInactiveCaption", clInactiveCaption},
      {"clMenu", clMenu},
      {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame},
      {"clMenuText", clMenuText},
      {"clWindowText", clWindowText},
      {"clCaptionText", clCaptionText},
      {"clActiveBorder", clActiveBorder},
      {"clInactiveBorder", clInactiveBorder},
      {"clAppWorkSpace", clAppWorkSpace},
      {"clHighlight", clHighlight},
      {"clHighlightText", clHighlightText},
      {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow},
      {"clGrayText", clGrayText},
      {"clBtnText", clBtnText},
      {"clInactiveCaptionText", clInactiveCaptionText},
      {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow},
      {"cl3DLight", cl3DLight},
      {"clInfoText", clInfoText},
      {"clInfoBk", clInfoBk},
  };
  return names;
}

}  // namespace

TColor ColorToRGB(TColor color) {
  // Every bit of clSystemColor must be set for the value to count as a system colour; any other
  // value just loses its top byte.
  if ((color & clSystemColor) != clSystemColor) return color & 0x00FFFFFF;
  const int index = color & 0xFF;
  for (const TSystemColor& entry : SystemColors) {
    if (entry.Index != index) continue;
    // QGuiApplication's palette needs an application object. The palette is read anew on each
    // call, so a changed palette shows at the next drawing without any cache to reset.
    if (!qGuiApp) return entry.Fallback;
    return FromQColor(QGuiApplication::palette().color(entry.Group, entry.Role));
  }
  // A system colour whose index is not in the table comes out black.
  return clBlack;
}

// Swaps red and blue and makes the result opaque: 0x800000 becomes 0xFF000080.
uint32_t ColorToQRgb(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return 0xFF000000u | (static_cast<uint32_t>(rgb & 0xFF) << 16) | (static_cast<uint32_t>(rgb & 0xFF00)) |
         (static_cast<uint32_t>(rgb >> 16) & 0xFF);
}

// The reverse swap, dropping alpha: 0xFF000080 becomes 0x800000. A system colour that went through
// ColorToQRgb comes back as a plain colour.
TColor QRgbToColor(uint32_t rgb) {
  return static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Knows names only. The decimal text that ColorToIdent writes for an unnamed colour gives nullopt,
// so a caller must parse numbers itself.
std::optional<TColor> IdentToColor(const std::string& ident) {
  for (const auto& [name, value] : ColorNames())
    if (SameText(name, ident)) return value;
  return std::nullopt;
}

// Compares the value as it stands, without resolving it. One that has no name, such as 0x010203,
// is written in decimal as "66051".
std::string ColorToIdent(TColor color) {
  for (const auto& [name, value] : ColorNames())
    if (value == color) return name;
  return std::to_string(color);
}
