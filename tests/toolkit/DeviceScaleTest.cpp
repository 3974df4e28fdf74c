/*
 * Checks how logical sizes become device pixels at whole and fractional ratios. One table feeds
 * the same logical value to the edge, line width, centre and buffer conversions, whose roundings
 * differ; a second test covers buffer sizes and a zero ratio.
 */
#include <gtest/gtest.h>

#include "toolkit/DeviceScale.h"

namespace {

struct TCase {
  const char* What;
  double Ratio;
  int Logical;
  int Edge;
  int LineWidth;
  // The expected values match the middle of the logical pixel, rounded down: 7 at ratio 2 gives
  // 7.5 * 2 = 15.
  int Centre;
  int Buffer;  // device pixels covering Logical pixels
};

const TCase Cases[] = {
    {"one to one", 1.0, 7, 7, 7, 7, 7},
    {"125 %", 1.25, 7, 9, 9, 9, 9},
    {"150 %, an edge half-way rounds up", 1.5, 7, 11, 11, 11, 11},
    {"150 %, an even size", 1.5, 6, 9, 9, 9, 9},
    {"200 %", 2.0, 7, 14, 14, 15, 14},
    {"300 %", 3.0, 7, 21, 21, 22, 21},
    {"a zero-width line is still one device pixel", 1.5, 0, 0, 1, 0, 0},
    {"a tenth: the pixel is covered whole", 1.1, 5, 6, 6, 6, 6},
};

}  // namespace

TEST(DeviceScale, MapsEdgesLinesCentresAndBuffers) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.What);
    const TDeviceScale scale(c.Ratio);
    EXPECT_EQ(scale.Edge(c.Logical), c.Edge);
    EXPECT_EQ(scale.LineWidth(c.Logical), c.LineWidth);
    EXPECT_EQ(scale.Centre(c.Logical), c.Centre);
    EXPECT_EQ(scale.BufferSize(c.Logical, 1).width(), c.Buffer);
    EXPECT_EQ(scale.IsUnit(), c.Ratio == 1.0);
  }
}

TEST(DeviceScale, ABufferCoversAFractionalEdge) {
  EXPECT_EQ(TDeviceScale(1.5).BufferSize(85, 23), QSize(128, 35));
  // Buffers round up, not to nearest: 85 * 1.25 = 106.25 needs 107 pixels.
  EXPECT_EQ(TDeviceScale(1.25).BufferSize(85, 23), QSize(107, 29));
  // A ratio of zero falls back to 1.
  EXPECT_EQ(TDeviceScale(0).Ratio(), 1.0);
}
