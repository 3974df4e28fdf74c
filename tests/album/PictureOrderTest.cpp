/*
 * Sorts one fixed list of paths by each order in a table and compares the result, then checks
 * which option words PictureOrderNamed accepts. The lookup of moments notes each path it is asked
 * for, so the test sees the work done as well as the order.
 */
#include "album/PictureOrder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> Given{"/b/img10.jpg", "/a/img2.jpg", "/c/IMG1.jpg", "/a/img10.jpg", "/d/x.jpg"};

struct TOrderCase {
  TPictureOrder Order;
  std::vector<std::string> Expected;
};

TEST(PictureOrder, SortsAsAsked) {
  // x.jpg has no moment; img2 and IMG1 were taken at the same second.
  const std::map<std::string, std::int64_t> taken{
      {"/b/img10.jpg", 300}, {"/a/img2.jpg", 100}, {"/c/IMG1.jpg", 100}, {"/a/img10.jpg", 50}};
  std::vector<std::string> asked;
  const TTakenAt takenAt = [&](const std::string& path) -> std::optional<std::int64_t> {
    asked.push_back(path);
    const auto found = taken.find(path);
    return found == taken.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
  };
  // By date the moments run 50, 100, 100, 300; the tie at 100 goes by name, IMG1 before img2, and
  // the path without a moment comes last.
  const TOrderCase cases[] = {
      {TPictureOrder::AsGiven, Given},
      {TPictureOrder::Name, {"/c/IMG1.jpg", "/a/img2.jpg", "/a/img10.jpg", "/b/img10.jpg", "/d/x.jpg"}},
      {TPictureOrder::Date, {"/a/img10.jpg", "/c/IMG1.jpg", "/a/img2.jpg", "/b/img10.jpg", "/d/x.jpg"}},
  };
  for (const TOrderCase& c : cases) {
    std::vector<std::string> paths = Given;
    asked.clear();
    SortPictures(paths, c.Order, takenAt);
    EXPECT_EQ(paths, c.Expected) << static_cast<int>(c.Order);
    // By date each path is looked up once, five in all.
    EXPECT_EQ(asked.size(), c.Order == TPictureOrder::Date ? Given.size() : 0u);
  }
}

TEST(PictureOrder, KnowsTheWordsOfTheOption) {
  EXPECT_EQ(PictureOrderNamed("none"), TPictureOrder::AsGiven);
  EXPECT_EQ(PictureOrderNamed("name"), TPictureOrder::Name);
  EXPECT_EQ(PictureOrderNamed("date"), TPictureOrder::Date);
  EXPECT_EQ(PictureOrderNamed("Date"), std::nullopt);
  EXPECT_EQ(PictureOrderNamed(""), std::nullopt);
}

}  // namespace
