/*
 * Draws on small in-memory images and reads the pixels back, to pin down which pixels each canvas
 * operation touches and in what colour. Most tests draw on a surface filled beforehand with a
 * colour that no test draws with, so an untouched pixel can be told from a painted one. The text
 * tests compare pictures made under equal conditions or look at each pixel, so they don't depend
 * on the exact shape of the letters.
 */
#include <gtest/gtest.h>
#include <QFontMetrics>

#include "toolkit/Canvas.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

constexpr TColor Sentinel = 0x123456;

// Image comes before Canvas because members are built in the order of declaration, and the canvas
// is given the image's address.
struct TSurface {
  QImage Image;
  TCanvas Canvas;
  TSurface(int w, int h) : Image(w, h, QImage::Format_RGB32), Canvas(&Image) { Image.fill(ColorToQRgb(Sentinel)); }
  TColor At(int x, int y) const { return Canvas.Pixel(x, y); }
};

}  // namespace

TEST(Canvas, RoundRectKeepsAnInsideFramePenWithinItsBounds) {
  for (int penWidth : {1, 2}) {
    SCOPED_TRACE(penWidth);
    TSurface s(40, 30);
    s.Canvas.Pen().SetStyle(psInsideFrame);
    s.Canvas.Pen().SetColor(clGray);
    s.Canvas.Pen().SetWidth(penWidth);
    s.Canvas.Brush().SetColor(clWhite);
    // With a pen 2 wide, columns 0, 1, 28 and 29 of row 10 are gray, column 2 is white, and column
    // 30 is already outside and keeps the sentinel.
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

TEST(Canvas, RoundRectIsSymmetric) {
  TSurface s(85, 23);
  s.Canvas.Pen().SetStyle(psInsideFrame);
  s.Canvas.Pen().SetColor(clSilver);
  s.Canvas.Brush().SetColor(clWhite);
  // Both sides are odd, so there is a middle column (42) and a middle row (11) that mirror onto
  // themselves; a corner rounded one pixel differently from the others breaks the match.
  s.Canvas.RoundRect(0, 0, 85, 23, 20, 20);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 85; ++x) {
      ASSERT_EQ(s.At(x, y), s.At(84 - x, y)) << x << "," << y;
      ASSERT_EQ(s.At(x, y), s.At(x, 22 - y)) << x << "," << y;
    }
}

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
  s.Canvas.Brush().SetStyle(bsClear);
  s.Canvas.Rectangle(5, 5, 15, 15);
  s.Canvas.SetPixel(10, 10, clBlue);  // not the boundary: filled over
  s.Canvas.Brush().SetColor(clLime);
  // The outline covers 5 to 14 in both directions, since 15 is exclusive. Starting at (8, 8) the
  // fill stays inside it, and (2, 2) outside stays white. The brush was clear before its colour
  // was set, so setting a colour has to make it paint again.
  s.Canvas.FloodFill(8, 8, clRed);
  EXPECT_EQ(s.At(6, 6), clLime);
  EXPECT_EQ(s.At(10, 10), clLime);
  EXPECT_EQ(s.At(5, 5), clRed);
  EXPECT_EQ(s.At(2, 2), clWhite);
}

TEST(Canvas, FloodFillDoesNotPassADiagonalBoundaryAndIgnoresBoundaryStarts) {
  TSurface s(6, 6);
  s.Canvas.Brush().SetColor(clWhite);
  s.Canvas.FillRect(Rect(0, 0, 6, 6));
  // The red pixels touch only at their corners. A fill that also stepped diagonally would slip
  // from (3, 3) to (2, 2), between (3, 2) and (2, 3), and reach (0, 0).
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

TEST(Canvas, BrushCopyLeavesTheGivenColourTransparentWhileTheBrushIsClear) {
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  picture.setPixel(1, 0, qRgb(255, 0, 0));
  TBitmap bitmap(picture);
  TSurface s(4, 2);
  s.Canvas.Brush().SetStyle(bsClear);
  // The source is drawn at its own size: its black pixel falls on (1, 1) and is left out, its red
  // one on (2, 1).
  s.Canvas.BrushCopy(Rect(1, 1, 3, 2), bitmap, Rect(0, 0, 2, 1), clBlack);
  EXPECT_EQ(s.At(1, 1), Sentinel);
  EXPECT_EQ(s.At(2, 1), clRed);
  // Setting a colour ends the clear style, so the black source pixel now takes the brush's colour
  // instead of leaving the surface alone.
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
      const bool outline = PtInRect(r, Point(x, y)) && (x == 2 || x == 9 || y == 1 || y == 6);
      // The dots depend on x + y in the image, not on the distance from the rectangle's corner:
      // (2, 1) adds up to 3 and stays white, (3, 1) adds up to 4 and turns black.
      const bool dotted = outline && (x + y) % 2 == 0;
      EXPECT_EQ(s.At(x, y), dotted ? clBlack : clWhite) << x << "," << y;
    }
  // Inverting the same pixels again brings the old picture back, so a second call erases the
  // frame.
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
      // Smoothed edges would show as shades between black and white.
      ASSERT_TRUE(c == clBlack || c == clWhite) << x << "," << y;
      black += c == clBlack;
    }
  // Without a lower limit, a canvas that drew no text at all would pass the loop above.
  EXPECT_GT(black, 40);
}

namespace {
// Draws the text in black or the font's own colour on white, at a fixed place in an image of fixed
// size, so two results can be compared pixel by pixel.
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

TEST(Canvas, DrawTextTurnsDoubleAmpersandsIntoOne) {
  EXPECT_EQ(TextPicture("A&&B", 0), TextPicture("A&B", DT_NOPREFIX));
}

TEST(Canvas, DrawTextUnderlinesTheCharacterAfterAnAmpersand) {
  const QImage marked = TextPicture("&Exit", 0);
  const QImage plain = TextPicture("Exit", DT_NOPREFIX);
  QFontMetrics fm(TFont().ToQFont());
  // The text's rectangle starts at y = 2, so the baseline lies the font's ascent below that.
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
  // As many differing pixels as the "E" is wide fits a line one pixel thick under the whole
  // letter.
  EXPECT_EQ(underline, eWidth);
}

TEST(Canvas, DrawTextClipsToItsRectangle) {
  QImage image(40, 20, QImage::Format_RGB32);
  TCanvas canvas(&image);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 40, 20));
  canvas.Brush().SetStyle(bsClear);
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

TEST(Canvas, DrawTextCalcRectMeasuresLines) {
  TCanvas canvas;
  TRect r = Rect(0, 0, 0, 0);
  // With DT_CALCRECT the rectangle receives the measured size: the height of both lines and the
  // width of the longer one. "\r\n" counts as one line break, not two. The canvas has no image
  // here, so measuring must work without one.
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
  EXPECT_EQ(s.At(5, 4), Sentinel);
  // Each source pixel grows to about 5 by 5, and the four corners must keep the pure source
  // colours.
  s.Canvas.StretchDraw(Rect(0, 0, 10, 10), bitmap);
  EXPECT_EQ(s.At(0, 0), clRed);
  EXPECT_EQ(s.At(9, 0), clLime);
  EXPECT_EQ(s.At(0, 9), clBlue);
  EXPECT_EQ(s.At(9, 9), clWhite);
}
