#include "album/PicturePaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "album/PictureOrder.h"

namespace {

std::string PathNumber(std::size_t i) { return "/photos/2026/summer/IMG_" + std::to_string(i) + ".jpg"; }

// Enough paths to fill several blocks, and one longer than a block in the
// middle; a view taken early stays where it was while the list grows.
TEST(PicturePaths, HoldsEveryPathAsGivenAcrossItsBlocks) {
  const std::string longPath = "/" + std::string(3u << 20, 'x') + ".jpg";
  TPicturePaths paths;
  std::vector<std::string> given;
  for (std::size_t i = 0; i < 60000; ++i) {
    given.push_back(i == 30000 ? longPath : PathNumber(i));
    paths.push_back(given.back());
  }
  const std::string_view first = paths[0];
  for (std::size_t i = 60000; i < 90000; ++i) {
    given.push_back(PathNumber(i));
    paths.push_back(given.back());
  }
  ASSERT_EQ(paths.size(), given.size());
  EXPECT_EQ(first.data(), paths[0].data());
  for (std::size_t i = 0; i < given.size(); ++i) {
    ASSERT_EQ(paths[i], given[i]) << i;
    ASSERT_EQ(std::strlen(paths.CString(i)), given[i].size()) << i;
  }
  EXPECT_EQ(paths.ToVector(), given);
  EXPECT_EQ(TPicturePaths(paths), paths);
}

TEST(PicturePaths, ReordersTruncatesAndCopies) {
  TPicturePaths paths{"a.jpg", "b c.jpg", "", "d.jpg"};
  paths.Reorder({3, 1, 0, 2});
  EXPECT_EQ(paths.ToVector(), (std::vector<std::string>{"d.jpg", "b c.jpg", "a.jpg", ""}));
  TPicturePaths copy = paths;
  paths.TruncateTo(1);
  paths.push_back("e.jpg");
  EXPECT_EQ(paths.ToVector(), (std::vector<std::string>{"d.jpg", "e.jpg"}));
  EXPECT_EQ(copy.size(), 4u);
  EXPECT_EQ(copy.back(), "");
  EXPECT_FALSE(copy == paths);
  TPicturePaths moved = std::move(copy);
  copy.push_back("f.jpg");  // NOLINT: a list moved from is empty and takes paths again
  EXPECT_EQ(copy.ToVector(), std::vector<std::string>{"f.jpg"});
  EXPECT_EQ(moved.front(), "d.jpg");
}

// Sorting the list gives the order sorting the same paths as strings gives.
TEST(PicturePaths, SortsAsAListOfStringsSorts) {
  const std::vector<std::string> given{"/b/img10.jpg", "/a/img2.jpg", "/c/IMG1.jpg", "/a/img10.jpg", "/d/x.jpg"};
  const TTakenAt takenAt = [](const std::string& path) -> std::optional<std::int64_t> {
    if (path == "/d/x.jpg") return std::nullopt;
    return static_cast<std::int64_t>(path.size() % 3);
  };
  for (const TPictureOrder order : {TPictureOrder::AsGiven, TPictureOrder::Name, TPictureOrder::Date}) {
    std::vector<std::string> strings = given;
    TPicturePaths paths(given);
    SortPictures(strings, order, takenAt);
    SortPictures(paths, order, takenAt);
    EXPECT_EQ(paths.ToVector(), strings) << static_cast<int>(order);
  }
}

}  // namespace
