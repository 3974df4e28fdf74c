/*
 * Draws on small in-memory images through TCanvas and compares the resulting pixels, first at one
 * device pixel per pixel and then at device pixel ratios from 1.25 to 3. The scaled tests take
 * their expected positions from the surface's TDeviceScale, because a pixel's edge may fall inside
 * a device pixel there. Both kinds of surface start out filled with Sentinel, so a pixel that
 * still has it was not drawn on. Pen, brush and font keep their settings between calls, so the
 * order of setters and drawing calls within a test matters.
 */
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <cmath>
#include <set>
#include <vector>

#include "toolkit/Canvas.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

// A colour no test here draws with, so finding it after a drawing call shows that the pixel was
// left alone.
constexpr TColor Sentinel = 0x123456;

// Image has to be declared before Canvas: members are built in that order and destroyed in
// reverse, so the canvas gets the address of a finished image and is gone before it.
struct TSurface {
  QImage Image;
  TCanvas Canvas;
  TSurface(int w, int h) : Image(w, h, QImage::Format_RGB32), Canvas(&Image) { Image.fill(ColorToQRgb(Sentinel)); }
  TColor At(int x, int y) const { return Canvas.Pixel(x, y); }
};

}  // namespace

// The probes at row 10 and column 15 lie on the straight sides, clear of the rounded corners. With
// a pen width of 2 on the 30 x 20 shape, columns 0, 1, 28 and 29 are grey, and column 2 is the
// first white one.
TEST(Canvas, RoundRectKeepsAnInsideFramePenWithinItsBounds) {
  for (int penWidth : {1, 2}) {
    SCOPED_TRACE(penWidth);
    TSurface s(40, 30);
    s.Canvas.Pen().SetStyle(psInsideFrame);
    s.Canvas.Pen().SetColor(clGray);
    s.Canvas.Pen().SetWidth(penWidth);
    s.Canvas.Brush().SetColor(clWhite);
    s.Canvas.RoundRect(0, 0, 30, 20, 10, 10);
    // Straight edges: the pen covers exactly penWidth pixels inside the
    // bounds; right and bottom are exclusive.
    for (int i = 0; i < penWidth; ++i) {
      EXPECT_EQ(s.At(i, 10), clGray);
      EXPECT_EQ(s.At(29 - i, 10), clGray);
      EXPECT_EQ(s.At(15, i), clGray);
      EXPECT_EQ(s.At(15, 19 - i), clGray);
    }
    EXPECT_EQ(s.At(penWidth, 10), clWhite);
    EXPECT_EQ(s.At(15, 19 - penWidth), clWhite);
    EXPECT_EQ(s.At(30, 10), Sentinel);
    EXPECT_EQ(s.At(15, 20), Sentinel);
    // The corners are cut off by the ellipse and left alone.
    EXPECT_EQ(s.At(0, 0), Sentinel);
    EXPECT_EQ(s.At(29, 19), Sentinel);
  }
}

// The odd sizes give the shape a middle column, 42, and a middle row, 11, that mirror onto
// themselves. ASSERT stops at the first unequal pair, which would otherwise be reported for up to
// 1955 pixels.
TEST(Canvas, RoundRectIsSymmetric) {
  TSurface s(85, 23);
  s.Canvas.Pen().SetStyle(psInsideFrame);
  s.Canvas.Pen().SetColor(clSilver);
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.RoundRect(0, 0, 85, 23, 20, 20);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 85; ++x) {
      ASSERT_EQ(s.At(x, y), s.At(84 - x, y)) << x << "," << y;
      ASSERT_EQ(s.At(x, y), s.At(x, 22 - y)) << x << "," << y;
    }
}

// With no corner to cut, the pen's colour reaches (0, 0) and (9, 9), the pixels that a rounded
// shape leaves alone. Pen width and style are not set, so this also relies on the default pen
// being one pixel wide.
TEST(Canvas, RoundRectWithZeroCornersIsARectangle) {
  TSurface s(10, 10);
  s.Canvas.Pen().SetColor(clBlack);
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.RoundRect(0, 0, 10, 10, 0, 0);
  EXPECT_EQ(s.At(0, 0), clBlack);
  EXPECT_EQ(s.At(9, 9), clBlack);
  EXPECT_EQ(s.At(1, 1), clWhite);
}

TEST(Canvas, FloodFillPaintsUpToTheBoundaryColour) {
  TSurface s(20, 20);
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.FillRect(Rect(0, 0, 20, 20));
  s.Canvas.Pen().SetColor(clRed);
  // A clear brush makes Rectangle draw its outline alone, so the inside keeps the white laid down
  // before.
  s.Canvas.Brush().SetStyle(bsClear);
  s.Canvas.Rectangle(5, 5, 15, 15);
  s.Canvas.SetPixel(10, 10, clBlue);  // not the boundary: filled over
  // Setting a colour has to end the clear style as well, or the fill below would have nothing to
  // paint with.
  s.Canvas.Brush().SetColor(clLime);
  s.Canvas.FloodFill(8, 8, clRed);
  EXPECT_EQ(s.At(6, 6), clLime);
  EXPECT_EQ(s.At(10, 10), clLime);
  EXPECT_EQ(s.At(5, 5), clRed);
  EXPECT_EQ(s.At(2, 2), clWhite);
}

// The red pixels touch at their corners only. A fill that stepped diagonally would slip through,
// for instance from (3, 3) to (2, 2), and reach (0, 0); one that steps to the four direct
// neighbours stays on its side.
TEST(Canvas, FloodFillDoesNotPassADiagonalBoundaryAndIgnoresBoundaryStarts) {
  TSurface s(6, 6);
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.FillRect(Rect(0, 0, 6, 6));
  for (int i = 0; i < 6; ++i) s.Canvas.SetPixel(i, 5 - i, clRed);  // an anti-diagonal
  s.Canvas.Brush().SetColor(clLime);
  s.Canvas.FloodFill(5, 5, clRed);  // outside the image's top-left half
  EXPECT_EQ(s.At(5, 5), clLime);
  EXPECT_EQ(s.At(0, 0), clWhite);
  s.Canvas.FloodFill(0, 5, clRed);  // a boundary pixel: nothing
  EXPECT_EQ(s.At(0, 5), clRed);
  EXPECT_EQ(s.At(0, 0), clWhite);
  s.Canvas.FloodFill(-1, 0, clRed);  // outside the image: nothing
  EXPECT_EQ(s.At(0, 0), clWhite);
}

// Source and target rectangles are both 2 x 1, so pixels map one to one: the black one falls on
// (1, 1) and must leave Sentinel there, the red one falls on (2, 1).
TEST(Canvas, BrushCopyLeavesTheGivenColourTransparentWhileTheBrushIsClear) {
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  picture.setPixel(1, 0, qRgb(255, 0, 0));
  TBitmap bitmap(picture);
  TSurface s(4, 2);
  s.Canvas.Brush().SetStyle(bsClear);
  s.Canvas.BrushCopy(Rect(1, 1, 3, 2), bitmap, Rect(0, 0, 2, 1), clBlack);
  EXPECT_EQ(s.At(1, 1), Sentinel);
  EXPECT_EQ(s.At(2, 1), clRed);
  // The new colour makes the brush solid again, so the black pixel is now replaced by yellow
  // instead of being skipped. The copy goes to row 0, which nothing has drawn on yet.
  s.Canvas.Brush().SetColor(clYellow);
  s.Canvas.BrushCopy(Rect(1, 0, 3, 1), bitmap, Rect(0, 0, 2, 1), clBlack);
  EXPECT_EQ(s.At(1, 0), clYellow);
}

TEST(Canvas, FocusRectInvertsEveryOtherOutlinePixelAndUndoesItself) {
  TSurface s(12, 8);
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.FillRect(Rect(0, 0, 12, 8));
  const TRect r = Rect(2, 1, 10, 7);
  s.Canvas.DrawFocusRect(r);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) {
      // Right and bottom are exclusive, so the outline runs through columns 2 and 9 and rows 1 and
      // 6. The dots sit where x + y is even: (2, 1) adds up to 3 and stays white, (3, 1) adds up
      // to 4 and turns black.
      const bool outline = PtInRect(r, Point(x, y)) && (x == 2 || x == 9 || y == 1 || y == 6);
      const bool dotted = outline && (x + y) % 2 == 0;
      EXPECT_EQ(s.At(x, y), dotted ? clBlack : clWhite) << x << "," << y;
    }
  // Inverting the same pixels twice gives back the old colours, which is how a focus rectangle is
  // removed without repainting what lies under it.
  s.Canvas.DrawFocusRect(r);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(s.At(x, y), clWhite);
}

TEST(Canvas, TextIsDrawnWithoutAntiAliasing) {
  TSurface s(80, 20);
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.FillRect(Rect(0, 0, 80, 20));
  s.Canvas.Font().SetColor(clBlack);
  TRect r = Rect(2, 2, 78, 18);
  s.Canvas.Brush().SetStyle(bsClear);
  s.Canvas.DrawText("Velumbra", r, 0);
  int black = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) {
      const TColor c = s.At(x, y);
      ASSERT_TRUE(c == clBlack || c == clWhite) << x << "," << y;
      black += c == clBlack;
    }
  // Without a minimum of ink, an empty picture would pass the colour check above.
  EXPECT_GT(black, 40);
}

namespace {
// Draws the text with the default font at a fixed place on white, so two pictures differ by
// nothing but their text and format and can be compared as whole images.
QImage TextPicture(const std::string& text, unsigned format) {
  QImage image(80, 20, QImage::Format_RGB32);
  TCanvas canvas(&image);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 80, 20));
  canvas.Brush().SetStyle(bsClear);
  TRect r = Rect(2, 2, 78, 18);
  canvas.DrawText(text, r, format);
  return image;
}
}  // namespace

// DT_NOPREFIX takes an ampersand literally, so that picture shows what "&&" must come to when
// prefixes are processed.
TEST(Canvas, DrawTextTurnsDoubleAmpersandsIntoOne) {
  EXPECT_EQ(TextPicture("A&&B", 0), TextPicture("A&B", DT_NOPREFIX));
}

TEST(Canvas, DrawTextUnderlinesTheCharacterAfterAnAmpersand) {
  const QImage marked = TextPicture("&Exit", 0);
  const QImage plain = TextPicture("Exit", DT_NOPREFIX);
  // The metrics come from a default TFont, which matches the canvas because TextPicture never sets
  // a font. The text starts at y = 2, so its baseline lies 2 pixels below the font's ascent.
  QFontMetrics fm(TFont().ToQFont());
  const int baseline = 2 + fm.ascent();
  const int eWidth = fm.horizontalAdvance(QStringLiteral("E"));
  int underline = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) {
      if (marked.pixel(x, y) == plain.pixel(x, y)) continue;
      // The only difference: a line under the "E", below the baseline.
      EXPECT_GE(y, baseline);
      EXPECT_GE(x, 2);
      EXPECT_LT(x, 2 + eWidth);
      ++underline;
    }
  // Exactly the advance width of "E" in pixels: a line one pixel thick and that wide. A thicker or
  // shorter line would change the count.
  EXPECT_EQ(underline, eWidth);
}

TEST(Canvas, DrawTextClipsToItsRectangle) {
  QImage image(40, 20, QImage::Format_RGB32);
  TCanvas canvas(&image);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 40, 20));
  canvas.Brush().SetStyle(bsClear);
  // Ten pixels wide, far less than eight "W"s need, so without clipping the text would run on past
  // column 14.
  TRect r = Rect(5, 0, 15, 20);
  canvas.DrawText("WWWWWWWW", r, 0);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (x < 5 || x >= 15) {
        ASSERT_EQ(canvas.Pixel(x, y), clWhite) << x << "," << y;
      }
    }
  }
}

// Measuring needs no image, so the canvas has none. DT_CALCRECT writes the size found back into r:
// "\r\n" counts as a single break, which makes two lines and not three, and the wider line sets
// the right edge.
TEST(Canvas, DrawTextCalcRectMeasuresLines) {
  TCanvas canvas;
  TRect r = Rect(0, 0, 0, 0);
  const int height = canvas.DrawText("ab\r\ncdef", r, DT_CALCRECT);
  EXPECT_EQ(height, 2 * canvas.TextHeight("x"));
  EXPECT_EQ(r.Bottom, height);
  EXPECT_EQ(r.Right, canvas.TextWidth("cdef"));
}

TEST(Canvas, DrawCopiesAndStretchDrawScalesAPicture) {
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 255, 0));
  picture.setPixel(0, 1, qRgb(0, 0, 255));
  picture.setPixel(1, 1, qRgb(255, 255, 255));
  const TBitmap bitmap(picture);
  TSurface s(10, 10);
  s.Canvas.Draw(3, 4, bitmap);
  EXPECT_EQ(s.At(3, 4), clRed);
  EXPECT_EQ(s.At(4, 4), clLime);
  EXPECT_EQ(s.At(3, 5), clBlue);
  // The picture is two pixels wide and starts at column 3, so column 5 is the first one beyond it.
  EXPECT_EQ(s.At(5, 4), Sentinel);
  // The four corners show that the picture fills the whole target and is not flipped; how the
  // colours meet in between is left open.
  s.Canvas.StretchDraw(Rect(0, 0, 10, 10), bitmap);
  EXPECT_EQ(s.At(0, 0), clRed);
  EXPECT_EQ(s.At(9, 0), clLime);
  EXPECT_EQ(s.At(0, 9), clBlue);
  EXPECT_EQ(s.At(9, 9), clWhite);
}

// ---- At a device pixel ratio ---------------------------------------------------------

namespace {

// A surface of width x height of the layer's pixels at a device pixel ratio.
struct TScaledSurface {
  // The order of these members matters: Scale computes the size of Image, and Canvas takes the
  // address of Image.
  TDeviceScale Scale;
  QImage Image;
  TCanvas Canvas;
  TScaledSurface(int w, int h, double ratio)
      : Scale(ratio), Image(Scale.BufferSize(w, h), QImage::Format_RGB32), Canvas(&Image) {
    // The canvas was built before this and is told no ratio of its own, so it has to learn the
    // ratio from the image when it draws.
    Image.setDevicePixelRatio(ratio);
    Image.fill(ColorToQRgb(Sentinel));
  }
  // Takes device coordinates, unlike TSurface::At, which goes through the canvas. Positions in the
  // layer's pixels must be converted with Scale first.
  TColor Device(int x, int y) const { return QRgbToColor(Image.pixel(x, y)); }
  // Looks at the whole image, so a test that compares counts also notices pixels changed where it
  // did not expect any.
  int Count(TColor color) const {
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x) count += Device(x, y) == color;
    return count;
  }
};

class CanvasAtRatio : public ::testing::TestWithParam<double> {
protected:
  double Ratio() const { return GetParam(); }
};

// Test names may hold letters, digits and underscores but no dot, so the ratio is given in
// hundredths: 1.25 becomes "Ratio125".
std::string RatioName(const ::testing::TestParamInfo<double>& info) {
  return "Ratio" + std::to_string(static_cast<int>(info.param * 100));
}

// The columns that hold device pixels of another colour than the background,
// and the colours of those pixels.
struct TInk {
  // Left starts beyond any image used here and Right before the first column, so the first pixel
  // of ink sets both. Without ink they keep these values.
  int Left = 1 << 20;
  int Right = -1;
  std::set<QRgb> Colours;
};

TInk InkOf(const QImage& image, TColor background) {
  TInk ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (QRgbToColor(pixel) == background) continue;
      ink.Left = std::min(ink.Left, x);
      // Right is exclusive, one past the last column with ink, as in TRect.
      ink.Right = std::max(ink.Right, x + 1);
      ink.Colours.insert(pixel);
    }
  return ink;
}

}  // namespace

// At 1.25 and 1.5 many pixel edges fall between device pixels, so rounding matters; at 2 and 3
// they all fall on whole ones.
INSTANTIATE_TEST_SUITE_P(Ratios, CanvasAtRatio, ::testing::Values(1.25, 1.5, 2.0, 3.0), RatioName);

// At 1.25 the shared edge lies at 3.75 device pixels. Both rectangles must round it alike, or a
// column of Sentinel or of a mixed colour would show between them. Reading the last row also
// checks that they reach the bottom of the image.
TEST_P(CanvasAtRatio, RectanglesThatTouchShareTheirDeviceEdge) {
  TScaledSurface s(7, 3, Ratio());
  s.Canvas.Brush().SetColor(clRed);
  s.Canvas.FillRect(Rect(0, 0, 3, 3));
  s.Canvas.Brush().SetColor(clLime);
  s.Canvas.FillRect(Rect(3, 0, 6, 3));
  const int edge = s.Scale.Edge(3);
  const int end = s.Scale.Edge(6);
  for (int x = 0; x < s.Image.width(); ++x)
    EXPECT_EQ(s.Device(x, s.Image.height() - 1), x < edge ? clRed : x < end ? clLime : Sentinel) << x;
}

TEST_P(CanvasAtRatio, RoundRectFrameIsAScaledLineOnDevicePixels) {
  for (int penWidth : {1, 2}) {
    SCOPED_TRACE(penWidth);
    TScaledSurface s(85, 23, Ratio());
    s.Canvas.Pen().SetStyle(psInsideFrame);
    s.Canvas.Pen().SetColor(clGray);
    s.Canvas.Pen().SetWidth(penWidth);
    s.Canvas.Brush().SetColor(clWhite);
    s.Canvas.RoundRect(0, 0, 85, 23, 20, 20);
    const int line = s.Scale.LineWidth(penWidth);
    // At 1.25 the right side lies at 106.25 device pixels. The frame has to be laid out from the
    // rounded edge, or its right side would differ from its left in the mirror check below.
    const int w = s.Scale.Edge(85);
    const int h = s.Scale.Edge(23);
    const int middle = h / 2;
    for (int i = 0; i < line; ++i) {
      EXPECT_EQ(s.Device(i, middle), clGray);
      EXPECT_EQ(s.Device(w - 1 - i, middle), clGray);
      EXPECT_EQ(s.Device(w / 2, i), clGray);
      EXPECT_EQ(s.Device(w / 2, h - 1 - i), clGray);
    }
    EXPECT_EQ(s.Device(line, middle), clWhite);
    EXPECT_EQ(s.Device(0, 0), Sentinel);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(s.Device(x, y), s.Device(w - 1 - x, y)) << x << "," << y;
  }
}

// The rounded button's corners: filled from each corner up to the frame,
// and not a pixel further.
TEST_P(CanvasAtRatio, FloodFillFillsTheCornersOutsideARoundedFrameOnly) {
  for (int penWidth : {1, 2}) {
    SCOPED_TRACE(penWidth);
    TScaledSurface s(85, 23, Ratio());
    s.Canvas.Pen().SetStyle(psInsideFrame);
    s.Canvas.Pen().SetColor(clSilver);
    s.Canvas.Pen().SetWidth(penWidth);
    s.Canvas.Brush().SetColor(clWhite);
    s.Canvas.RoundRect(0, 0, 85, 23, 20, 20);
    // Both areas are counted before the fill. Afterwards yellow must equal the old outside
    // exactly: a gap in the frame would let the fill into the white face, and a frame pixel of a
    // blended colour would not stop it and would be counted too.
    const int face = s.Count(clWhite);
    const int outside = s.Count(Sentinel);
    ASSERT_GT(outside, 0);
    s.Canvas.Brush().SetColor(clYellow);
    // The frame touches all four sides of the shape and so parts the corners from one another;
    // each needs a fill of its own.
    for (TPoint corner : {Point(1, 1), Point(1, 22), Point(84, 1), Point(84, 22)})
      s.Canvas.FloodFill(corner.X, corner.Y, clSilver);
    EXPECT_EQ(s.Count(clYellow), outside);
    EXPECT_EQ(s.Count(clWhite), face);
  }
}

TEST_P(CanvasAtRatio, FloodFillStartsAtTheCentreOfTheGivenPixel) {
  TScaledSurface s(10, 10, Ratio());
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.FillRect(Rect(0, 0, 10, 10));
  s.Canvas.Pen().SetColor(clRed);
  s.Canvas.Brush().SetStyle(bsClear);
  s.Canvas.Rectangle(2, 2, 8, 8);
  s.Canvas.Brush().SetColor(clLime);
  s.Canvas.FloodFill(2, 2, clRed);  // the frame: nothing
  EXPECT_EQ(s.Count(clLime), 0);
  s.Canvas.FloodFill(3, 3, clRed);
  // The square inside the frame, with the line taken off on both sides. At ratio 2, with edges and
  // line doubled, this is 16 - 4 - 2 * 2 = 8, so 64 device pixels turn lime.
  const int inside = s.Scale.Edge(8) - s.Scale.Edge(2) - 2 * s.Scale.LineWidth(1);
  EXPECT_EQ(s.Count(clLime), inside * inside);
}

// Smoothly scaled, and the transparent colour never shows: with black as
// the transparent colour, red over white keeps every pixel's red at full.
TEST_P(CanvasAtRatio, BrushCopyScalesSmoothlyWithoutTheTransparentColour) {
  QImage picture(5, 5, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 0));
  // A red block of 3 x 3 within a black border one pixel wide. Copied to (1, 1), the block covers
  // pixels 2 to 4, which puts its middle at pixel 3.
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 4; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
  const TBitmap bitmap(picture);
  TScaledSurface s(8, 8, Ratio());
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.FillRect(Rect(0, 0, 8, 8));
  s.Canvas.Brush().SetStyle(bsClear);
  s.Canvas.BrushCopy(Rect(1, 1, 6, 6), bitmap, Rect(0, 0, 5, 5), clBlack);
  std::set<QRgb> colours;
  for (int y = 0; y < s.Image.height(); ++y)
    for (int x = 0; x < s.Image.width(); ++x) {
      // Red and white both have full red, and so has any blend of the two; black mixed in by the
      // scaling would lower it.
      ASSERT_EQ(qRed(s.Image.pixel(x, y)), 255) << x << "," << y;
      colours.insert(s.Image.pixel(x, y));
    }
  EXPECT_EQ(s.Device(s.Scale.Centre(3), s.Scale.Centre(3)), clRed);
  EXPECT_EQ(s.Device(s.Scale.Edge(1), s.Scale.Edge(1)), clWhite);  // the first device pixel: the corner
  EXPECT_GT(colours.size(), 2u);                                   // the edges are blended
  // With a solid brush the transparent colour becomes the brush's.
  s.Canvas.Brush().SetColor(clYellow);
  s.Canvas.BrushCopy(Rect(1, 1, 6, 6), bitmap, Rect(0, 0, 5, 5), clBlack);
  EXPECT_EQ(s.Device(s.Scale.Edge(1), s.Scale.Edge(1)), clYellow);
  EXPECT_EQ(s.Device(s.Scale.Centre(3), s.Scale.Centre(3)), clRed);
  // Yellow and red have no blue, so any blue along this row would be the white beneath showing
  // through.
  for (int x = s.Scale.Edge(1); x < s.Scale.Edge(6); ++x) EXPECT_EQ(qBlue(s.Image.pixel(x, s.Scale.Edge(2))), 0);
}

TEST_P(CanvasAtRatio, FocusRectIsALineThickAndUndoesItself) {
  TScaledSurface s(12, 8, Ratio());
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.FillRect(Rect(0, 0, 12, 8));
  const TRect r = Rect(2, 1, 10, 7);
  s.Canvas.DrawFocusRect(r);
  const TRect d = s.Scale.Rect(r);
  const int thick = s.Scale.LineWidth(1);
  int top = 0, left = 0;
  for (int y = 0; y < s.Image.height(); ++y)
    for (int x = 0; x < s.Image.width(); ++x) {
      // The outline in device pixels: inside d and less than one line's thickness from one of its
      // sides.
      const bool band = PtInRect(d, Point(x, y)) &&
                        (x < d.Left + thick || x >= d.Right - thick || y < d.Top + thick || y >= d.Bottom - thick);
      const TColor c = s.Device(x, y);
      if (!band) {
        ASSERT_EQ(c, clWhite) << x << "," << y;
      }
      ASSERT_TRUE(c == clWhite || c == clBlack) << x << "," << y;
      // The counts take just the outermost row and column of the band, as a thick line would count
      // its dots several times. At ratio 2 the top is 16 device pixels long, so about 8 are
      // expected, give or take 2.
      top += y == d.Top && c == clBlack;
      left += x == d.Left && c == clBlack;
    }
  // Dotted: about half of each side.
  EXPECT_NEAR(top, d.Width() / 2, thick);
  EXPECT_NEAR(left, d.Height() / 2, thick);
  s.Canvas.DrawFocusRect(r);
  EXPECT_EQ(s.Count(clWhite), s.Image.width() * s.Image.height());
}

// The text is smoothed and stands where it stands at ratio 1, so every
// measurement made for a layout holds.
TEST_P(CanvasAtRatio, TextIsSmoothedAndKeepsItsPlace) {
  const struct {
    const char* What;
    const char* Text;
  } cases[] = {
      {"a caption", "Add Photos..."},
      {"blanks at the end, which take no ink", "Add Photos...    "},
      {"a wide and a narrow letter", "Wi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Nothing is filled behind the text, so whatever is not Sentinel afterwards is ink.
    auto draw = [&c](TScaledSurface& s) {
      s.Canvas.Font().SetColor(clBlack);
      s.Canvas.Brush().SetStyle(bsClear);
      TRect r = Rect(3, 2, 118, 18);
      s.Canvas.DrawText(c.Text, r, 0);
    };
    TScaledSurface plain(120, 20, 1.0);
    draw(plain);
    TScaledSurface scaled(120, 20, Ratio());
    draw(scaled);
    const TInk before = InkOf(plain.Image, Sentinel);
    const TInk after = InkOf(scaled.Image, Sentinel);
    // A single colour at ratio 1 means hard edges; more than two at the higher ratio means that
    // shades between text and background have appeared.
    EXPECT_EQ(before.Colours.size(), 1u);
    EXPECT_GT(after.Colours.size(), 2u);
    // Smoothing and rounding may move an edge by about one pixel of the layout: 3 device pixels
    // are allowed at 1.25 and 4 at ratio 3.
    const int slack = static_cast<int>(std::ceil(Ratio())) + 1;
    EXPECT_NEAR(after.Left, before.Left * Ratio(), slack);
    EXPECT_NEAR(after.Right, before.Right * Ratio(), slack);
  }
}

TEST_P(CanvasAtRatio, AcceleratorUnderlineLiesUnderItsCharacter) {
  TScaledSurface marked(80, 20, Ratio());
  TScaledSurface plain(80, 20, Ratio());
  for (auto* s : {&marked, &plain}) {
    s->Canvas.Brush().SetColor(clWhite);
    s->Canvas.FillRect(Rect(0, 0, 80, 20));
    s->Canvas.Brush().SetStyle(bsClear);
  }
  TRect r = Rect(2, 2, 78, 18);
  marked.Canvas.DrawText("&Exit", r, 0);
  plain.Canvas.DrawText("Exit", r, DT_NOPREFIX);
  QFontMetrics fm(TFont().ToQFont());
  // The right end of the "E" in device pixels, from its width measured at ratio 1, since the text
  // must keep the place it has there.
  const int eRight = marked.Scale.Edge(2 + fm.horizontalAdvance(QStringLiteral("E")));
  int differing = 0;
  for (int y = 0; y < marked.Image.height(); ++y)
    for (int x = 0; x < marked.Image.width(); ++x) {
      if (marked.Image.pixel(x, y) == plain.Image.pixel(x, y)) continue;
      EXPECT_GE(y, marked.Scale.Edge(2 + fm.ascent()));
      EXPECT_LT(x, eRight + 1);
      ++differing;
    }
  // A lower bound, where the test at ratio 1 asks for an exact count, because the line may be
  // several device pixels thick here. One device pixel may be missing at an end.
  EXPECT_GE(differing, eRight - marked.Scale.Edge(2) - 1);
}

// A slanted line steps by device pixels: no two neighbouring rows of it are
// the same, as they would be if each pixel were drawn as a block.
TEST_P(CanvasAtRatio, SlantedLinesRunThroughDevicePixels) {
  TScaledSurface s(12, 12, Ratio());
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.FillRect(Rect(0, 0, 12, 12));
  s.Canvas.MoveTo(1, 1);
  s.Canvas.LineTo(11, 11);
  auto row = [&s](int y) {
    std::vector<TColor> colours;
    for (int x = 0; x < s.Image.width(); ++x) colours.push_back(s.Device(x, y));
    return colours;
  };
  // The rows near the two ends are left out, so each row compared, up to Edge(10) itself, is
  // crossed by the line.
  const int first = s.Scale.Edge(2);
  const int last = s.Scale.Edge(10);
  for (int y = first; y < last; ++y) EXPECT_NE(row(y), row(y + 1)) << y;
  EXPECT_EQ(s.Device(s.Scale.Centre(5), s.Scale.Centre(5)), clBlack);
}

TEST_P(CanvasAtRatio, LevelLinesCoverTheDevicePixelsOfTheirPixels) {
  TScaledSurface s(10, 4, Ratio());
  s.Canvas.Pen().SetColor(clBlue);
  s.Canvas.MoveTo(2, 1);
  s.Canvas.LineTo(8, 1);
  // LineTo leaves out its end point, so the line covers pixels 2 to 7 of row 1. At ratio 2 that is
  // 12 x 2 = 24 device pixels.
  EXPECT_EQ(s.Count(clBlue), (s.Scale.Edge(8) - s.Scale.Edge(2)) * (s.Scale.Edge(2) - s.Scale.Edge(1)));
  EXPECT_EQ(s.Device(s.Scale.Edge(2), s.Scale.Edge(1)), clBlue);
  EXPECT_EQ(s.Device(s.Scale.Edge(8), s.Scale.Edge(1)), Sentinel);
}

namespace {
// A picture that says which size it was asked for.
class TSizeProbe : public TGraphic {
public:
  std::string ClassName() const override { return "TSizeProbe"; }
  int Width() const override { return 10; }
  int Height() const override { return 8; }
  void LoadFromFile(const std::string&) override {}
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TSizeProbe>(*this); }
  // Returns an image of exactly the size asked for and notes that size, so the test sees what the
  // canvas requested and not just what it drew.
  QImage ImageForSize(int width, int height) const override {
    Asked = QSize(width, height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image;
  }
  // Mutable because ImageForSize is const; it holds the latest request, so it has to be read
  // before the next drawing call.
  mutable QSize Asked;
};
}  // namespace

TEST_P(CanvasAtRatio, PicturesAreAskedForTheDevicesSize) {
  TScaledSurface s(20, 20, Ratio());
  TSizeProbe probe;
  s.Canvas.StretchDraw(Rect(2, 2, 12, 10), probe);
  // The difference of two rounded edges, not the rounded width: at 1.25 the width is 12.5 device
  // pixels, and the edges decide which way it goes.
  EXPECT_EQ(probe.Asked, QSize(s.Scale.Edge(12) - s.Scale.Edge(2), s.Scale.Edge(10) - s.Scale.Edge(2)));
  s.Canvas.Draw(0, 0, probe);
  EXPECT_EQ(probe.Asked, QSize(s.Scale.Edge(10), s.Scale.Edge(8)));
}

TEST_P(CanvasAtRatio, DrawScalesASmallPictureSmoothly) {
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 0, 255));
  TScaledSurface s(4, 2, Ratio());
  s.Canvas.Draw(1, 0, TBitmap(picture));
  EXPECT_EQ(s.Device(s.Scale.Edge(1), 0), clRed);
  EXPECT_EQ(s.Device(s.Scale.Edge(3) - 1, 0), clBlue);
  int between = 0;
  // Both ends are pure colours. A pixel with red and blue at once can come from blending alone;
  // enlarging by repeating pixels would leave none.
  for (int x = s.Scale.Edge(1); x < s.Scale.Edge(3); ++x)
    between += qRed(s.Image.pixel(x, 0)) > 0 && qBlue(s.Image.pixel(x, 0)) > 0;
  EXPECT_GT(between, 0);
}
