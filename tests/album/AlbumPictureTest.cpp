/*
 * Checks PlanAlbumPictures against a table of path lists: for each path, the name its picture gets
 * in the album and whether it has to be copied.
 */
#include "AlbumPicture.h"

#include <gtest/gtest.h>

namespace {

struct TPlanCase {
  const char* What;
  std::vector<std::string> Paths;
  std::vector<std::string> Names;
  // False where an entry repeats an earlier file and shares its name.
  std::vector<bool> Copies;
};

// The page names held back depend on the number of pictures: four reserve page0 to page3, while
// one picture leaves page1.html free. Names that differ only in letter case both stay as they are
// here.
const TPlanCase PlanCases[] = {
    {"distinct names", {"/a/x.jpg", "/a/y.jpg"}, {"x.jpg", "y.jpg"}, {true, true}},
    {"same name, three folders",
     {"/a/x.jpg", "/b/x.jpg", "/c/x.jpg"},
     {"x.jpg", "x (2).jpg", "x (3).jpg"},
     {true, true, true}},
    {"same path twice", {"/a/x.jpg", "/b/y.jpg", "/a/x.jpg"}, {"x.jpg", "y.jpg", "x.jpg"}, {true, true, false}},
    {"same file spelled twice", {"/a/x.jpg", "/a/./b/../x.jpg"}, {"x.jpg", "x.jpg"}, {true, false}},
    {"album's own names",
     {"/a/left.bmp", "/a/right.bmp", "/a/page0.html", "/a/page3.html"},
     {"left (2).bmp", "right (2).bmp", "page0 (2).html", "page3 (2).html"},
     {true, true, true, true}},
    {"page beyond the album", {"/a/page1.html"}, {"page1.html"}, {true}},
    {"numbered name taken by an earlier picture",
     {"/a/x (2).jpg", "/b/x.jpg", "/c/x.jpg"},
     {"x (2).jpg", "x.jpg", "x (3).jpg"},
     {true, true, true}},
    {"no extension", {"/a/readme", "/b/readme"}, {"readme", "readme (2)"}, {true, true}},
    {"two dots", {"/a/x.tar.gz", "/b/x.tar.gz"}, {"x.tar.gz", "x.tar (2).gz"}, {true, true}},
    {"letter case differs", {"/a/X.jpg", "/b/x.jpg"}, {"X.jpg", "x.jpg"}, {true, true}},
    {"no pictures", {}, {}, {}},
};

TEST(AlbumPicture, EveryEntryGetsANameOfItsOwn) {
  for (const auto& c : PlanCases) {
    SCOPED_TRACE(c.What);
    const auto plan = PlanAlbumPictures(c.Paths);
    // Stops the test on a wrong count, before the loop indexes the expected lists.
    ASSERT_EQ(plan.size(), c.Paths.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
      EXPECT_EQ(plan[i].Source, c.Paths[i]);
      EXPECT_EQ(plan[i].Name, c.Names[i]);
      EXPECT_EQ(plan[i].Copy, c.Copies[i]);
    }
  }
}

}  // namespace
