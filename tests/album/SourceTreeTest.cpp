/*
 * Plants small folder trees on disk and checks which albums TSourceTree finds in them. A case's
 * entries are written below src, the tree is read with StartsWithPic as the picture test, and
 * Drawn turns the result into lines that are compared with the case's own. The same table runs a
 * second time to compare a read without workers to one with a pool. Single tests cover what the
 * table does not express: an album folder inside the source, a folder without read permission and
 * a source that is a plain file.
 */
#include "album/SourceTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/WorkerPool.h"
#include "tests/support/TempFolder.h"

namespace {

// A picture, for these tests, is a file whose bytes begin with "PIC".
bool StartsWithPic(int folder, const std::string& name, const std::string& /*folderPath*/, const struct stat&) {
  // The name is opened relative to the folder's descriptor, so no path is walked again. O_NONBLOCK
  // keeps the open from waiting for a writer should the name be a pipe.
  const int file = openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return false;
  char head[3] = {};
  // A file shorter than three bytes gives a short read and is no picture.
  const bool picture = read(file, head, sizeof head) == 3 && std::memcmp(head, "PIC", 3) == 0;
  close(file);
  return picture;
}

// One line per album: its album path, its pictures, and its sub-albums' names
// with how many pictures each holds in all.
std::vector<std::string> Drawn(const TSourceTree& tree) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < tree.Folders().size(); ++i) {
    const TTreeFolder& folder = tree.Folders()[i];
    // The source itself has an empty album path, so its line begins with "/:".
    std::string line = "/" + tree.AlbumPath(i) + ":";
    for (const std::string& picture : folder.Pictures) line += " " + picture;
    // The count takes in every level below: with 2 pictures in Rome and 1 in Summer, their parent
    // reads [2026 3].
    for (const std::size_t sub : folder.SubAlbums)
      line += " [" + tree.Folders()[sub].AlbumName + " " + std::to_string(tree.Folders()[sub].PicturesBelow) + "]";
    lines.push_back(line);
  }
  return lines;
}

// Entries of a tree: "name/" a folder, "name=target" a link, "name" a
// picture, "name:text" a file with other bytes.
void Plant(const TTempFolder& temp, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    // The marks are tested in this order: an ending slash, then "=", then ":". An entry such as
    // "cache/.nomedia:" has nothing after the colon and becomes an empty file.
    if (entry.back() == '/') {
      temp.MakeFolder("src/" + entry);
    } else if (const auto link = entry.find('='); link != std::string::npos) {
      // The target is stored as written, so a relative one counts from the link's own folder:
      // "a/loop=.." leads back to src.
      ASSERT_EQ(symlink(entry.substr(link + 1).c_str(), (temp / ("src/" + entry.substr(0, link))).c_str()), 0);
    } else if (const auto text = entry.find(':'); text != std::string::npos) {
      temp.Write("src/" + entry.substr(0, text), entry.substr(text + 1));
    } else {
      temp.Write("src/" + entry, "PIC");
    }
  }
}

struct TTreeCase {
  const char* What;
  std::vector<std::string> Entries;
  std::vector<std::string> Albums;
  std::size_t Skipped;
};

class SourceTreeCases : public ::testing::TestWithParam<TTreeCase> {};

TEST_P(SourceTreeCases, FindsTheAlbumsOfTheTree) {
  const TTreeCase& c = GetParam();
  TTempFolder temp;
  temp.MakeFolder("src");
  Plant(temp, c.Entries);
  const TSourceTree tree(temp / "src", std::nullopt, StartsWithPic);
  EXPECT_EQ(Drawn(tree), c.Albums) << c.What;
  EXPECT_EQ(tree.SkippedFiles(), c.Skipped) << c.What;
  EXPECT_TRUE(tree.Warnings().empty()) << c.What;
}

// The number ending a case is the count of skipped files. The two files in docs count, and so does
// each of the three links, while hidden files and what lies in a .nomedia folder or an album add
// nothing. A name already taken gets its number before the extension: index.html becomes "index
// (2).html".
const TTreeCase Trees[] = {
    {"nested folders in natural order",
     {"2026/", "2026/Rome/", "2026/Rome/img10.jpg", "2026/Rome/img2.jpg", "2026/Summer/", "2026/Summer/a.png", "2025/",
      "2025/x.jpg", "top.jpg"},
     {"/: top.jpg [2025 1] [2026 3]", "/2025: x.jpg", "/2026: [Rome 2] [Summer 1]", "/2026/Rome: img2.jpg img10.jpg",
      "/2026/Summer: a.png"},
     0},
    {"empty folders and folders of other files are left out; a folder of sub-folders stays",
     {"empty/", "docs/", "docs/notes.txt:hello", "docs/clip.mp4:ftyp", "only/", "only/deeper/", "only/deeper/p.jpg"},
     {"/: [only 1]", "/only: [deeper 1]", "/only/deeper: p.jpg"},
     2},
    {"hidden files and folders, .nomedia folders and albums are passed over",
     {".hidden/", ".hidden/p.jpg", ".p.jpg", "cache/", "cache/.nomedia:", "cache/p.jpg", "album/",
      "album/.velumbra-record:", "album/p.jpg", "kept/", "kept/p.jpg"},
     {"/: [kept 1]", "/kept: p.jpg"},
     0},
    {"links are not followed, so a loop is never entered",
     {"a/", "a/p.jpg", "a/loop=..", "a/out=/etc", "a/alias.jpg=p.jpg"},
     {"/: [a 1]", "/a: p.jpg"},
     3},
    {"a folder named like the album's own or like a sibling in other case is numbered",
     {"thumbs/", "thumbs/p.jpg", "Rome/", "Rome/p.jpg", "rome/", "rome/q.jpg", "index.html/", "index.html/p.jpg"},
     {"/: [index (2).html 1] [Rome 1] [rome (2) 1] [thumbs (2) 1]", "/index (2).html: p.jpg", "/Rome: p.jpg",
      "/rome (2): q.jpg", "/thumbs (2): p.jpg"},
     0},
    {"names with #, %, spaces and letters beyond ASCII at every level",
     {"d #1 %20/", "d #1 %20/ü é/", "d #1 %20/ü é/b #%.jpg", "d #1 %20/ç.jpg"},
     {"/: [d #1 %20 2]", "/d #1 %20: ç.jpg [ü é 1]", "/d #1 %20/ü é: b #%.jpg"},
     0},
};

// With workers taking the files' status, the tree is the same, and its files
// are asked of in the same order, one after another.
TEST_P(SourceTreeCases, ReadsTheSameTreeOnWorkers) {
  const TTreeCase& c = GetParam();
  TTempFolder temp;
  temp.MakeFolder("src");
  Plant(temp, c.Entries);
  std::vector<std::string> asked[2];
  TWorkerPool pool(3);
  for (TWorkerPool* workers : {static_cast<TWorkerPool*>(nullptr), &pool}) {
    std::vector<std::string>& order = asked[workers == nullptr ? 0 : 1];
    const TPictureTest test = [&](int folder, const std::string& name, const std::string& path,
                                  const struct stat& info) {
      // The list is filled without a lock, which holds because the files are asked of one after
      // another even when the pool is in use.
      order.push_back(path + "/" + name);
      return StartsWithPic(folder, name, path, info);
    };
    const TSourceTree tree(temp / "src", std::nullopt, test, workers);
    EXPECT_EQ(Drawn(tree), c.Albums) << c.What;
    EXPECT_EQ(tree.SkippedFiles(), c.Skipped) << c.What;
  }
  EXPECT_EQ(asked[1], asked[0]) << c.What;
}

INSTANTIATE_TEST_SUITE_P(Trees, SourceTreeCases, ::testing::ValuesIn(Trees));

TEST(SourceTree, PassesOverTheAlbumFolderInsideTheSource) {
  TTempFolder temp;
  temp.MakeFolder("src");
  Plant(temp, {"a/", "a/p.jpg", "web/", "web/p.jpg"});
  struct stat output {};
  ASSERT_EQ(stat((temp / "src/web").c_str(), &output), 0);
  // The album folder is given by its identity, not its path; web is left out although it holds a
  // picture.
  const TSourceTree tree(temp / "src", TFileIdentity::Of(output), StartsWithPic);
  EXPECT_EQ(Drawn(tree), (std::vector<std::string>{"/: [a 1]", "/a: p.jpg"}));
}

TEST(SourceTree, AFolderThatCannotBeReadIsAWarningAndTheRestIsRead) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  TTempFolder temp;
  temp.MakeFolder("src");
  Plant(temp, {"a/", "a/p.jpg", "locked/", "locked/p.jpg"});
  // With mode 0 the folder can still be seen in its parent but not listed, which gives EACCES for
  // any user but root.
  ASSERT_EQ(chmod((temp / "src/locked").c_str(), 0), 0);
  const TSourceTree tree(temp / "src", std::nullopt, StartsWithPic);
  EXPECT_EQ(Drawn(tree), (std::vector<std::string>{"/: [a 1]", "/a: p.jpg"}));
  ASSERT_EQ(tree.Warnings().size(), 1u);
  // The path of a warning is relative to the source.
  EXPECT_EQ(tree.Warnings()[0].Path, "locked");
  EXPECT_EQ(tree.Warnings()[0].Error, EACCES);
}

TEST(SourceTree, ASourceThatIsNoFolderIsTheOneWarning) {
  TTempFolder temp;
  temp.Write("file", "PIC");
  const TSourceTree tree(temp / "file", std::nullopt, StartsWithPic);
  // The tree still has its top album, with nothing in it, so a caller finds a first folder even
  // after a failed read.
  EXPECT_EQ(Drawn(tree), (std::vector<std::string>{"/:"}));
  ASSERT_EQ(tree.Warnings().size(), 1u);
  EXPECT_EQ(tree.Warnings()[0].Error, ENOTDIR);
}

}  // namespace
