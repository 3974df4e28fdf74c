// The two pictures the program carries: the icon MAINICON and the welcome
// picture, read back through the program's own decoders.
#include <gtest/gtest.h>

#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Icon.h"

namespace {

const std::string Resources = VELUMBRA_RESOURCES_DIR;

bool Transparent(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 0; }

}  // namespace

TEST(ResourcePictures, TheIconIsAFramedLandscapeWithSeeThroughHills) {
  const QByteArray bytes = ReadBytes(Resources + "/icon/MAINICON.ico");
  ASSERT_GE(bytes.size(), 22);
  EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 32);  // width
  EXPECT_EQ(static_cast<unsigned char>(bytes[7]), 32);  // height
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 16);  // colours
  EXPECT_EQ(static_cast<unsigned char>(bytes[12]), 4);  // bits per pixel

  TIcon icon;
  icon.LoadFromFile(Resources + "/icon/MAINICON.ico");
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  const QImage image = icon.ImageForSize(32, 32);
  EXPECT_TRUE(Transparent(image, 0, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));  // the frame
  EXPECT_EQ(image.pixel(30, 16), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(12, 8), qRgb(192, 192, 192));  // the grey area
  EXPECT_EQ(image.pixel(21, 9), qRgb(255, 255, 0));    // the sun, top right
  EXPECT_EQ(image.pixel(8, 22), qRgb(0, 128, 0));      // the back hill
  EXPECT_TRUE(Transparent(image, 21, 25));             // the see-through front hill
  int outline = 0;
  for (int y = 12; y < 27; ++y) outline += image.pixel(21, y) == qRgb(0, 0, 0);
  EXPECT_GE(outline, 1);  // its black outline
}

TEST(ResourcePictures, TheWelcomePictureIsATwentyFourBitBrowserTop) {
  const QByteArray bytes = ReadBytes(Resources + "/welcome/welcome.bmp");
  ASSERT_GE(bytes.size(), 54);
  EXPECT_EQ(bytes[28], 24);  // bits per pixel

  TBitmap bitmap;
  bitmap.LoadFromFile(Resources + "/welcome/welcome.bmp");
  ASSERT_EQ(bitmap.Width(), 161);
  ASSERT_EQ(bitmap.Height(), 79);
  const QImage& image = bitmap.Image();
  EXPECT_GT(qBlue(image.pixel(160, 10)), 150);  // the title bar runs on past the right edge
  EXPECT_LT(qRed(image.pixel(40, 4)), 40);
  EXPECT_EQ(image.pixel(150, 25), qRgb(192, 192, 192));  // the menu bar
  EXPECT_EQ(image.pixel(160, 70), qRgb(255, 255, 255));  // the address field, cut off
}
