// TIcon: every image of an icon file, the largest as the natural size, the
// smallest covering one for a small box.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/Icon.h"

namespace {

// Colours are given as 0xAARRGGBB, so the top byte FF makes the square opaque.
QImage Filled(int size, QRgb colour) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

}  // namespace

TEST(Icon, KeepsEveryImageAndDrawsTheSmallestThatCovers) {
  for (const bool png : {false, true}) {
    TFixtureFolder folder;
    TIcon icon;
    // The larger image comes first in the file, so taking the first one for a small box would fail
    // the checks below.
    icon.LoadFromFile(folder.Write("two.ico", IconBytes({Filled(32, 0xFF0000FF), Filled(16, 0xFFFF0000)}, png)));
    ASSERT_EQ(icon.Images().size(), 2u) << png;
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
    EXPECT_EQ(icon.ImageForSize(10, 10).width(), 16);
    EXPECT_EQ(ColourName(icon.ImageForSize(10, 10).pixel(5, 5)), 'R');
    // A 17-pixel box is one pixel too large for the 16-pixel image, so the blue 32-pixel one is
    // chosen. For 64 pixels neither covers, and the largest is used.
    EXPECT_EQ(ColourName(icon.ImageForSize(17, 17).pixel(5, 5)), 'B');
    EXPECT_EQ(icon.ImageForSize(64, 64).width(), 32);
  }
}

TEST(Icon, ReadsThePixelsOfAThirtyTwoBitImage) {
  TFixtureFolder folder;
  QImage source = QuartersImage(16, 16).convertToFormat(QImage::Format_ARGB32);
  // One transparent corner checks alpha per pixel; QuarterNames samples at 4 and 12, away from it.
  source.setPixel(0, 0, qRgba(0, 0, 0, 0));
  TIcon icon;
  icon.LoadFromFile(folder.Write("q.ico", IconBytes({source})));
  const QImage image = icon.ImageForSize(16, 16);
  EXPECT_EQ(QuarterNames(image), "RGBW");
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255);
}

TEST(Icon, RefusesEntriesOutsideTheFile) {
  TFixtureFolder folder;
  QByteArray bytes = IconBytes({Filled(16, 0xFF00FF00)});
  // The entry follows the 6-byte header and keeps its offset at byte 12. Setting the third byte of
  // that offset turns 22 into 1048598.
  bytes[6 + 12 + 2] = '\x10';  // the image's offset moves far past the end
  TIcon icon;
  try {
    icon.LoadFromFile(folder.Write("bad.ico", bytes));
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Icon image is not valid");
  }
  EXPECT_TRUE(icon.Empty());
}
