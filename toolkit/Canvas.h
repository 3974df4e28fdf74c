#pragma once
// Drawing on an image buffer, the surface a control paints itself on.
// Coordinates follow the layouts' conventions: rectangles exclude their right
// and bottom edges, lines exclude their end point.
//
// The image's device pixel ratio says how fine its pixels are. At 1 nothing is
// anti-aliased, text included, so every pixel can be predicted and tested. At
// any other ratio (a screen scaled to 125 %, 150 %, 200 %) the canvas is still
// given the layer's pixels and draws them at the device's: edges, lines and
// frames fall on device pixels (TDeviceScale), flood fill, focus marks and
// transparent copies work on device pixels, text is smoothed and pictures are
// scaled smoothly. Text keeps the places and widths it has at ratio 1, so a
// layout that fits at 1 fits at every ratio.
#include <QImage>
#include <string>
#include "toolkit/Colors.h"
#include "toolkit/DeviceScale.h"
#include "toolkit/Font.h"
#include "toolkit/Geometry.h"

class TGraphic;
class TBitmap;
class QFont;
class QPainter;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle { bsSolid, bsClear };

class TPen {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  int Width() const { return FWidth; }
  void SetWidth(int value) { FWidth = value < 1 ? 1 : value; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value) { FStyle = value; }

private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

class TBrush {
public:
  TColor Color() const { return FColor; }
  // Setting a colour makes the brush solid.
  void SetColor(TColor value) {
    FColor = value;
    FStyle = bsSolid;
  }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value) { FStyle = value; }

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// DrawText format flags.
inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

class TCanvas {
public:
  // Draws on the given image, which the owner keeps (and may resize or give
  // another device pixel ratio between paints). Without a target the canvas
  // only measures text.
  explicit TCanvas(QImage* target = nullptr);

  QImage* Target() const { return FTarget; }
  void SetTarget(QImage* target) { FTarget = target; }
  // The pixels drawn so far, device pixels (a null image when there is no
  // target).
  const QImage& Image() const;
  // How the layer's pixels map to the image's.
  TDeviceScale Scale() const;

  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }

  // The colour at the centre of a pixel.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  void FillRect(const TRect& r);
  void Rectangle(int x1, int y1, int x2, int y2);
  // A rectangle with corners rounded by an ellipse of w x h, filled with the
  // brush and outlined with the pen. With psInsideFrame the pen's whole width
  // lies inside (x1, y1)-(x2, y2); otherwise a wider pen is centred on the
  // outline.
  void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
  void Ellipse(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  TPoint PenPos() const { return FPenPos; }

  // Fills, with the brush, the 4-connected area around (x, y) that is not in
  // the boundary colour. A start point in that colour or outside the image
  // fills nothing.
  void FloodFill(int x, int y, TColor boundary);

  // Copies the source rectangle of the bitmap 1:1 into dest (scaled smoothly
  // to the device's pixels). Pixels of the given colour are left untouched
  // while the brush is bsClear and become the brush colour otherwise.
  void BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor color);
  // The dotted focus mark: every other pixel of the rectangle's outline,
  // inverted, so drawing it twice restores the picture. At a device pixel
  // ratio the outline is a line's width thick and its dots as long.
  void DrawFocusRect(const TRect& r);

  void Draw(int x, int y, const TGraphic& graphic);
  void StretchDraw(const TRect& r, const TGraphic& graphic);

  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  void TextOut(int x, int y, const std::string& text);
  // Draws the text into the rectangle with the DT_ flags. Unless DT_NOPREFIX is
  // given, "&" underlines the next character and is not shown, "&&" shows one
  // "&". Returns the height of the text drawn; with DT_CALCRECT it only
  // measures and sets the rectangle's right and bottom edges.
  int DrawText(const std::string& text, TRect& r, unsigned format);

private:
  bool HasTarget() const;
  QImage DevicePixels();
  void FillSpan(int y, int x1, int x2, uint32_t rgb);
  void FillDeviceRect(const TRect& device, uint32_t rgb);
  void DrawDeviceImage(const TRect& device, const QImage& image);
  void RasterRoundRect(const TRect& outer, int w, int h, int penWidth);
  void LinePixels(TPoint from, TPoint to);
  void SlantedDeviceLine(const TDeviceScale& scale, TPoint from, TPoint to);
  void InvertDottedOutline(const TRect& device, int thickness);
  void DrawTextLine(QPainter& painter, const QFont& smooth, const QString& line, int x, int y, unsigned format);

  QImage* FTarget;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPoint FPenPos;
};
