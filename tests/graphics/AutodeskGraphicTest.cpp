// TAutodeskGraphic: palette levels and pixels of a cel.
#include <gtest/gtest.h>

#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/AutodeskGraphic.h"

TEST(AutodeskGraphic, ReadsPaletteAndPixelsFromTheTop) {
  const std::vector<QRgb> palette = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  std::vector<std::uint8_t> pixels;
  // Row y is filled with index y + 1, so the rows must read red, green, blue from the top; reading
  // them bottom-up would swap the first and last. CelBytes stores level 255 as 63, so the exact
  // matches also need full expansion.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) pixels.push_back(static_cast<std::uint8_t>(y + 1));
  TFixtureFolder folder;
  TAutodeskGraphic picture;
  picture.LoadFromFile(folder.Write("rows.cel", CelBytes(5, 3, palette, pixels)));
  ASSERT_EQ(picture.Width(), 5);
  ASSERT_EQ(picture.Height(), 3);
  EXPECT_EQ(picture.Image().pixel(4, 0), qRgb(255, 0, 0));
  EXPECT_EQ(picture.Image().pixel(0, 1), qRgb(0, 255, 0));
  EXPECT_EQ(picture.Image().pixel(2, 2), qRgb(0, 0, 255));
}
