/*
 * Checks on tiny grey pictures that the reduction weighs input pixels by the area covered, and
 * that a size fitted to a box keeps its ratio. The reduction tests share Reduce, which adds the
 * rows from top to bottom before it takes the result.
 */
#include "imaging/BoxReducer.h"

#include <gtest/gtest.h>

namespace {

TRaster Reduce(const std::vector<std::uint8_t>& grey, TPictureSize from, TPictureSize to) {
  TBoxReducer reducer(from, to, 1);
  for (int y = 0; y < from.Height; ++y) reducer.AddRow(grey.data() + static_cast<std::size_t>(y) * from.Width);
  return reducer.Take();
}

TEST(BoxReducer, WeighsPixelsCutByTheBoxByThePartInside) {
  // Three pixels onto two: each output pixel covers one and a half.
  const TRaster across = Reduce({0, 90, 180}, {3, 1}, {2, 1});
  // (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) / 1.5 = 150.
  EXPECT_EQ(across.Samples, (std::vector<std::uint8_t>{30, 150}));
  const TRaster down = Reduce({0, 90, 180}, {1, 3}, {1, 2});
  EXPECT_EQ(down.Samples, (std::vector<std::uint8_t>{30, 150}));
  // Both at once: 3 x 3 onto 2 x 2, corner weights 1, 1/2 and 1/4.
  const TRaster both = Reduce({0, 0, 90, 0, 0, 90, 90, 90, 180}, {3, 3}, {2, 2});
  // The weights add up to 2.25: top right is (90 + 45) / 2.25 = 60, bottom right (45 + 45 + 180) /
  // 2.25 = 120.
  EXPECT_EQ(both.Samples, (std::vector<std::uint8_t>{0, 60, 60, 120}));
}

TEST(BoxReducer, LeavesAPictureOfTheSameSizeAsItIs) {
  const std::vector<std::uint8_t> grey = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(Reduce(grey, {3, 2}, {3, 2}).Samples, grey);
}

TEST(BoxReducer, FitsInTheBoxKeepingTheRatioAndNeverEnlarges) {
  const struct {
    int Width, Height, Box;
    TPictureSize Expected;
  } cases[] = {
      {6000, 4000, 240, {240, 160}}, {4000, 6000, 240, {160, 240}}, {100, 50, 240, {100, 50}},
      {300, 200, 100, {100, 67}},    {10000, 1, 240, {240, 1}},     {240, 240, 240, {240, 240}},
  };
  // 300 x 200 gives a height of 66.67, rounded to 67; 10000 x 1 gives 0.024, raised to 1.
  for (const auto& c : cases)
    EXPECT_EQ(FitInBox(c.Width, c.Height, c.Box, c.Box), c.Expected) << c.Width << " x " << c.Height;
}

}  // namespace
