// Pictures: at their natural size from the top-left corner, or stretched to
// fill the box; a new picture repaints.
#include "tests/support/FormFixture.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/stdctrls/Image.h"

namespace {

// Two pixels: red on the left, blue on the right.
TBitmap TwoColours() {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 0, 255));
  return TBitmap(image);
}

TBitmap Filled(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(0, 128, 0));
  return TBitmap(image);
}

class ImageTest : public TFormFixture {};

}  // namespace

// As the welcome picture in its box one pixel larger each way.
TEST_F(ImageTest, PictureSitsTopLeftAtItsNaturalSize) {
  TImage* image = Add<TImage>(8, 8, 162, 80);
  const TBitmap picture = Filled(161, 79);
  image->Picture().SetGraphic(&picture);
  ShowForm();
  image->Repaint();
  const QImage& painted = *image->PaintedImage();
  EXPECT_EQ(qAlpha(painted.pixel(160, 78)), 255);
  EXPECT_EQ(qAlpha(painted.pixel(161, 40)), 0);
  EXPECT_EQ(qAlpha(painted.pixel(80, 79)), 0);
}

// Stretched, the picture is scaled smoothly to the whole box, proportions
// dropped: red at the left edge, blue at the right, from top to bottom.
TEST_F(ImageTest, StretchFillsTheWholeBox) {
  TImage* preview = Add<TImage>(8, 8, 225, 153);
  preview->SetStretch(true);
  const TBitmap picture = TwoColours();
  preview->Picture().SetGraphic(&picture);
  ShowForm();
  preview->Repaint();
  const QImage& painted = *preview->PaintedImage();
  for (const QPoint left : {QPoint(0, 0), QPoint(0, 152)}) {
    EXPECT_EQ(qAlpha(painted.pixel(left)), 255);
    EXPECT_GT(qRed(painted.pixel(left)), 2 * qBlue(painted.pixel(left)));
  }
  for (const QPoint right : {QPoint(224, 0), QPoint(224, 152)}) {
    EXPECT_EQ(qAlpha(painted.pixel(right)), 255);
    EXPECT_GT(qBlue(painted.pixel(right)), 2 * qRed(painted.pixel(right)));
  }
  preview->SetStretch(false);
  preview->Repaint();
  EXPECT_EQ(preview->PaintedImage()->pixel(1, 0), qRgb(0, 0, 255));
  EXPECT_EQ(qAlpha(preview->PaintedImage()->pixel(2, 0)), 0);
}
