#pragma once
// The font of a control or canvas, described as the layouts store it: a face
// name, a height in pixels (negative: character height without internal
// leading) or a size in points, a colour and a style. On this platform the
// Windows faces map to the Liberation faces; "MS Sans Serif" at height -11
// becomes Liberation Sans at 10 pixels, so the designed captions fit.
#include <functional>
#include <string>
#include "toolkit/Colors.h"
#include "toolkit/Object.h"
#include "toolkit/Set.h"

class QFont;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
using TFontCharset = int;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;

class TFont : public TPersistent {
  VELUMBRA_PUBLISHED_CLASS(TFont)

public:
  static constexpr int PixelsPerInch = 96;

  TFont();
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value);
  int Height() const { return FHeight; }
  void SetHeight(int value);
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value);

  // Copies every attribute and reports one change.
  void Assign(const TFont& source);
  bool SameAs(const TFont& other) const;

  // Called after every change (the owning control repaints and tells its
  // children).
  std::function<void()> OnChange;

  // The Qt font this one draws with on a screen of the given device pixel
  // ratio: mapped face, pixel size, style. At ratio 1 without anti-aliasing,
  // fully hinted and tracked so the designed captions fit; at any other,
  // where a pixel of the layer is several of the screen's, smoothed and
  // unhinted (the canvas still lays text out with the font of ratio 1).
  QFont ToQFont(double ratio = 1.0) const;
  int PixelSize() const;

private:
  void Changed();

  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontCharset FCharset = DEFAULT_CHARSET;
};
