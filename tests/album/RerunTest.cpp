// Running an album again over an earlier one: copies whose picture has not
// changed since they were copied are kept, changed pictures are copied anew,
// pages are always written; a dry run writes nothing and reports what the real
// run then does; a clean-up removes only the earlier album's stale pages.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "album/AlbumAssembly.h"
#include "album/PageFormat.h"
#include "base/StringList.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// What must stay equal for a file to count as untouched. The inode is included because a file
// replaced by a copy with the same bytes and time would otherwise look kept.
struct TFileState {
  std::string Bytes;
  ino_t Inode = 0;
  long long Modified = 0;
  long long ModifiedNs = 0;
  bool operator==(const TFileState&) const = default;
};

class Rerun : public ::testing::Test {
protected:
  // Picture i has 2000 + i bytes, so the sizes differ, and p0.jpg has exactly 2000, which the test
  // with the foreign file relies on.
  void SetUp() override {
    Program = TProgramFolder(Temp).Path();
    Album = Temp.MakeFolder("album");
    Temp.MakeFolder("pics");
    for (int i = 0; i < 8; ++i)
      Pictures.push_back(Temp.Write("pics/p" + std::to_string(i) + ".jpg", PatternBytes(2000 + i, i + 1)));
  }

  // Uses the first count pictures, at most the eight that SetUp makes. Calling it twice on the
  // same folder is what makes a rerun; without a third argument both options of the run keep their
  // defaults.
  TRecordingProgress Create(const std::string& title, std::size_t count, TAlbumRun run = {}) {
    TRecordingProgress progress;
    TStringList buffer;
    CreateAlbum({Album, title, "Ann", {Pictures.begin(), Pictures.begin() + static_cast<long>(count)}, Program}, buffer,
                &progress, run);
    return progress;
  }

  std::map<std::string, TFileState> State() const {
    std::map<std::string, TFileState> state;
    for (const auto& entry : fs::directory_iterator(Album)) {
      struct stat info {};
      // lstat describes the entry itself, so a link that took a file's place would show by its own
      // inode and time.
      lstat(entry.path().c_str(), &info);
      state[entry.path().filename().string()] = {TTempFolder::Read(entry.path().string()), info.st_ino,
                                                 static_cast<long long>(info.st_mtim.tv_sec),
                                                 static_cast<long long>(info.st_mtim.tv_nsec)};
    }
    return state;
  }

  static std::string Page(int n, int count, const std::string& title, const std::string& picture) {
    TStringList page;
    AddPageLines(page, {n, count, title, "Ann", picture});
    return page.Text();
  }

  TTempFolder Temp;
  std::string Program, Album;
  std::vector<std::string> Pictures;
};

TEST_F(Rerun, UnchangedPicturesAreKeptAndPagesRewritten) {
  Create("Old title", 3);
  const auto before = State();
  // The next run recognises an unchanged picture by size and time, which works only if the copy
  // was given the picture's time.
  EXPECT_EQ(before.at("p1.jpg").Modified, Modified(Pictures[1])) << "a copy takes the picture's time";

  const auto progress = Create("New title", 3);

  const auto after = State();
  // The whole state is compared, inode and nanoseconds included, so rewriting a file with the same
  // bytes would fail.
  for (const char* name : {"left.bmp", "right.bmp", "p0.jpg", "p1.jpg", "p2.jpg"})
    EXPECT_EQ(after.at(name), before.at(name)) << name;
  EXPECT_EQ(after.at("page1.html").Bytes, Page(1, 3, "New title", "p1.jpg"));
  // The order is part of the check: arrows, then pictures, then pages.
  EXPECT_EQ(progress.Files,
            (std::vector<std::string>{"keep left.bmp", "keep right.bmp", "keep p0.jpg", "keep p1.jpg", "keep p2.jpg",
                                      "replace page0.html", "replace page1.html", "replace page2.html"}));
}

// An edited photo is copied anew, even when its size and time stay, and the
// old copy is replaced, not written through: another name for it (a hard
// link) keeps the old bytes.
TEST_F(Rerun, EditedPictureIsCopiedAnew) {
  Create("T", 2);
  const auto copied = State().at("p1.jpg");
  const std::string old = TTempFolder::Read(Pictures[1]);
  std::string edited = old;
  edited[100] = static_cast<char>(edited[100] ^ 0x55);
  fs::remove(Pictures[1]);  // a new file: a program that saves by renaming
  Temp.Write("pics/p1.jpg", edited);
  SetModified(Pictures[1], copied.Modified);
  const auto progress = Create("T", 2);

  EXPECT_EQ(TTempFolder::Read(Album + "/p1.jpg"), edited);
  EXPECT_EQ(progress.Files[3], "replace p1.jpg");
  EXPECT_FALSE(TTempFolder::Exists(Album + "/p1 (2).jpg"));
}

// Only a copy an earlier album's page shows counts as the album's: a foreign
// file with the picture's size and time is not taken for one.
TEST_F(Rerun, ForeignFileIsNeverTakenForACopy) {
  // Same length as p0.jpg, and no earlier album was made here, so no page vouches for the file.
  const std::string foreign = Temp.Write("album/p0.jpg", std::string(2000, 'f'));
  SetModified(foreign, Modified(Pictures[0]));
  // Sends the picture's own time through the same call as the foreign file's, so that the two
  // times agree in whatever precision SetModified writes.
  SetModified(Pictures[0], Modified(Pictures[0]));

  Create("T", 1);

  EXPECT_EQ(TTempFolder::Read(foreign), std::string(2000, 'f'));
  EXPECT_EQ(TTempFolder::Read(Album + "/p0 (2).jpg"), TTempFolder::Read(Pictures[0]));
  EXPECT_EQ(TTempFolder::Read(Album + "/page0.html"), Page(0, 1, "T", "p0 (2).jpg"));
}

// A copy an earlier album made that has since become a link is the user's
// link now: it stays, its target keeps its bytes, and the picture takes the
// next name.
TEST_F(Rerun, EarlierCopyTurnedIntoALinkStays) {
  Create("T", 1);
  const std::string outside = Temp.Write("outside.txt", "outside");
  fs::remove(Album + "/p0.jpg");
  fs::create_symlink(outside, Album + "/p0.jpg");

  Create("T", 1);

  EXPECT_EQ(TTempFolder::Read(outside), "outside");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Album + "/p0.jpg")));
  EXPECT_EQ(TTempFolder::Read(Album + "/p0 (2).jpg"), TTempFolder::Read(Pictures[0]));
}

TEST_F(Rerun, DryRunWritesNothingAndReportsWhatTheRunDoes) {
  Create("Old", 4);
  // Seven bytes instead of 2001, so the size alone shows the change.
  Temp.Write("pics/p1.jpg", "changed");
  // No page of the four-picture album shows p5.jpg, so the sixth picture has to take the name "p5
  // (2).jpg".
  Temp.Write("album/p5.jpg", "foreign");
  const auto before = State();

  const auto dry = Create("New", 6, {.DryRun = true, .Clean = true});
  // Covers inodes and times as well as bytes, so even a file rewritten with the same content would
  // be noticed.
  EXPECT_EQ(State(), before);

  const auto real = Create("New", 6, {.Clean = true});
  // The dry run must also predict names that depend on what is in the folder, such as "p5
  // (2).jpg". The album grows from four to six pages, so despite Clean nothing is removed.
  EXPECT_EQ(dry.Files, real.Files);
  EXPECT_EQ(dry.Files, (std::vector<std::string>{"keep left.bmp", "keep right.bmp", "keep p0.jpg", "replace p1.jpg",
                                                 "keep p2.jpg", "keep p3.jpg", "create p4.jpg", "create p5 (2).jpg",
                                                 "replace page0.html", "replace page1.html", "replace page2.html",
                                                 "replace page3.html", "create page4.html", "create page5.html"}));
}

TEST_F(Rerun, CleanRemovesOnlyTheEarlierAlbumsStalePages) {
  Create("Eight", 8);
  // Has a page's name but not the generator line, so it must not be taken for one of the album's.
  const std::string foreignPage = Temp.Write("album/page9.html", "<HTML>the user's own page</HTML>\r\n");

  const auto progress = Create("Four", 4, {.Clean = true});

  const auto after = State();
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(after.at(PageFileName(n)).Bytes, Page(n, 4, "Four", "p" + std::to_string(n) + ".jpg"));
  for (int n = 4; n < 8; ++n) EXPECT_FALSE(after.contains(PageFileName(n))) << n;
  EXPECT_EQ(after.at("page9.html").Bytes, "<HTML>the user's own page</HTML>\r\n");
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(after.contains("p" + std::to_string(i) + ".jpg")) << "copies stay";
  // Copies that no page shows any more are reported and left for the user to delete.
  EXPECT_EQ(progress.Stale, (std::vector<std::string>{"p4.jpg", "p5.jpg", "p6.jpg", "p7.jpg"}));
  // Removals come last, after the new pages have been written.
  EXPECT_EQ(
      std::vector<std::string>(progress.Files.end() - 4, progress.Files.end()),
      (std::vector<std::string>{"remove page4.html", "remove page5.html", "remove page6.html", "remove page7.html"}));
}

}  // namespace
