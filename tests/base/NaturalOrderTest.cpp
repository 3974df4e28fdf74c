/*
 * Checks the ordering of file names that takes digits as numbers, first by sorting a mixed list
 * with TNaturalLess, then by the sign CompareNaturally gives for single pairs in both directions.
 */
#include "base/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(NaturalOrder, SortsNamesAsPeopleCountThem) {
  std::vector<std::string> names{"img10.jpg",
                                 "IMG3.jpg",
                                 "img2.jpg",
                                 "img02.jpg",
                                 "img1b.jpg",
                                 "img1a.jpg",
                                 "a",
                                 "img.jpg",
                                 "img2.JPG",
                                 "img100.jpg",
                                 "img99999999999999999999.jpg"};
  // Numbers decide before case does, so IMG3 falls between img2 and img10. Equal numbers put the
  // leading zero first, and capitals break the last tie. The 20-digit number does not fit in 64
  // bits, so it must not overflow into a small one.
  std::sort(names.begin(), names.end(), TNaturalLess{});
  const std::vector<std::string> expected{"a",
                                          "img.jpg",
                                          "img1a.jpg",
                                          "img1b.jpg",
                                          "img02.jpg",
                                          "img2.JPG",
                                          "img2.jpg",
                                          "IMG3.jpg",
                                          "img10.jpg",
                                          "img100.jpg",
                                          "img99999999999999999999.jpg"};
  EXPECT_EQ(names, expected);
}

TEST(NaturalOrder, IsATotalOrder) {
  struct TCase {
    const char* A;
    const char* B;
    int Sign;
  };
  // Names that differ only in case or zeros still get an order, so a sorted list has one possible
  // result.
  const TCase cases[] = {
      {"x", "x", 0}, {"X", "x", -1}, {"x1", "x01", 1}, {"", "a", -1}, {"a9", "a10", -1}, {"a", "a0", -1},
  };
  for (const TCase& c : cases) {
    const int order = CompareNaturally(c.A, c.B), reverse = CompareNaturally(c.B, c.A);
    EXPECT_EQ((order > 0) - (order < 0), c.Sign) << c.A << " vs " << c.B;
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.Sign) << c.B << " vs " << c.A;
  }
}
