/*
 * Runs CreateAlbum on real files under a temporary folder and compares what it leaves on disk, in
 * the text buffer and in the progress calls with what is expected. The fixture lays out the
 * folders, Values turns a list of picture paths into a request, and Page gives the text a page
 * should have. FailureOf turns a failing run into its message, after which a test looks at the
 * files the run had already made. Later tests drive the album folder through system calls, for
 * links, locks and paths too long for one call.
 */
#include "album/AlbumAssembly.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>

#include <filesystem>
#include <map>

#include "album/PageFormat.h"
#include "base/Exceptions.h"
#include "base/StringList.h"
#include "tests/support/AlbumExpectations.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

// An album run in its own folders: a program folder holding the arrows, a
// folder of pictures with distinct bytes, and the album folder.
class AlbumAssembly : public ::testing::Test {
protected:
  void SetUp() override {
    Program = TProgramFolder(Temp).Path();
    Album = Temp.MakeFolder("album");
    Temp.MakeFolder("pics");
    Temp.MakeFolder("other");
    // Stands in the buffer before each run, so a test can tell a buffer left alone from one that
    // was refilled.
    Buffer.Add("earlier text");
  }

  // The seed sets both the pattern and the size, 1001 bytes for seed 1 and 1002 for seed 2, so
  // pictures with different seeds cannot pass for one another. The path returned is the full one,
  // while the name is relative to the temporary folder.
  std::string Picture(const std::string& name, unsigned seed) {
    return Temp.Write(name, PatternBytes(1000 + seed, seed));
  }

  TAlbumValues Values(std::vector<std::string> pictures) {
    return {Album, "Holiday", "Ann", std::move(pictures), Program};
  }

  // Pages count from 0, as their file names do: the last of three is n = 2 with a count of 3.
  static std::string Page(int n, int count, const std::string& pictureName) {
    TStringList page;
    AddPageLines(page, {n, count, "Holiday", "Ann", pictureName});
    return page.Text();
  }

  // Maps each file's name to its bytes, so comparing two of these maps compares the whole folder
  // at once. The record a run keeps in the album folder is not among them, as the counts in the
  // tests show.
  std::map<std::string, std::string> AlbumFiles() const { return FilesIn(Album); }

  void ExpectArrows() const {
    EXPECT_EQ(TTempFolder::Read(Album + "/left.bmp"), TTempFolder::Read(Program + "left.bmp"));
    EXPECT_EQ(TTempFolder::Read(Album + "/right.bmp"), TTempFolder::Read(Program + "right.bmp"));
  }

  // The caller names the error it expects. That handler stands first, because the one for
  // Exception would otherwise take it too. Another kind of error and a run without one come back
  // as texts of their own, so a single comparison of the message checks the type as well.
  template <typename E>
  std::string FailureOf(const TAlbumValues& values) {
    try {
      CreateAlbum(values, Buffer);
    } catch (const E& e) {
      return e.Message();
    } catch (const Exception& e) {
      return "wrong error: " + e.Message();
    }
    return "no error";
  }

  TTempFolder Temp;
  // Ends in a slash, so a file name is appended directly; Album has no slash at its end and needs
  // one put in.
  std::string Program;
  std::string Album;
  TStringList Buffer;
};

TEST_F(AlbumAssembly, NoPicturesCopiesTheArrowsOnly) {
  CreateAlbum(Values({}), Buffer);
  ExpectArrows();
  EXPECT_EQ(AlbumFiles().size(), 2u);
  // Without pictures there is no page to put in the buffer, so the earlier text stays. Text() ends
  // each line with a carriage return and a line feed.
  EXPECT_EQ(Buffer.Text(), "earlier text\r\n");
}

TEST_F(AlbumAssembly, OnePicture) {
  const std::string beach = Picture("pics/beach.jpg", 1);
  CreateAlbum(Values({beach}), Buffer);
  ExpectArrows();
  // Two arrows, the picture and its page.
  EXPECT_EQ(AlbumFiles().size(), 4u);
  EXPECT_EQ(TTempFolder::Read(Album + "/beach.jpg"), TTempFolder::Read(beach));
  EXPECT_EQ(TTempFolder::Read(Album + "/page0.html"), Page(0, 1, "beach.jpg"));
  // The nine lines are those of the page alone: the earlier text was replaced, not added to.
  EXPECT_EQ(Buffer.Count(), 9);
  EXPECT_EQ(Buffer.Text(), Page(0, 1, "beach.jpg"));
}

// The names are deliberately out of alphabetical order, so a run that sorted its pictures would
// put the wrong one on each page.
TEST_F(AlbumAssembly, ThreePicturesInListOrder) {
  const std::vector<std::string> pictures = {Picture("pics/c.jpg", 1), Picture("pics/a b.jpg", 2),
                                             Picture("pics/b.jpg", 3)};
  CreateAlbum(Values(pictures), Buffer);
  const char* names[] = {"c.jpg", "a b.jpg", "b.jpg"};
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(TTempFolder::Read(Album + "/" + names[n]), TTempFolder::Read(pictures[static_cast<std::size_t>(n)]));
    EXPECT_EQ(TTempFolder::Read(Album + "/" + PageFileName(n)), Page(n, 3, names[n]));
  }
  EXPECT_EQ(AlbumFiles().size(), 8u);
  // Each page takes the place of the one before in the buffer, which leaves the last page there
  // after the run.
  EXPECT_EQ(Buffer.Text(), Page(2, 3, "b.jpg"));
}

TEST_F(AlbumAssembly, SameNameFromTwoFoldersKeepsBoth) {
  const std::string first = Picture("pics/x.jpg", 1);
  const std::string second = Picture("other/x.jpg", 2);
  CreateAlbum(Values({first, second}), Buffer);
  EXPECT_EQ(TTempFolder::Read(Album + "/x.jpg"), TTempFolder::Read(first));
  EXPECT_EQ(TTempFolder::Read(Album + "/x (2).jpg"), TTempFolder::Read(second));
  EXPECT_EQ(TTempFolder::Read(Album + "/page0.html"), Page(0, 2, "x.jpg"));
  EXPECT_EQ(TTempFolder::Read(Album + "/page1.html"), Page(1, 2, "x (2).jpg"));
  // The page's link needs the name percent-encoded: the space becomes %20 and the brackets %28 and
  // %29. The check is on the expected text itself, which the comparison above ties to the file.
  EXPECT_NE(Page(1, 2, "x (2).jpg").find("<IMG SRC=\"x%20%282%29.jpg\""), std::string::npos);
}

TEST_F(AlbumAssembly, SamePathTwiceIsOneCopy) {
  const std::string x = Picture("pics/x.jpg", 1);
  CreateAlbum(Values({x, x}), Buffer);
  // Two arrows, one copy and two pages: the repeated path gets a page of its own, but that page
  // shows the copy already there.
  EXPECT_EQ(AlbumFiles().size(), 5u);
  EXPECT_EQ(TTempFolder::Read(Album + "/page1.html"), Page(1, 2, "x.jpg"));
}

// The arrows' names are taken before any picture is named, so the picture moves on to the next
// free number.
TEST_F(AlbumAssembly, PictureNamedLikeAnArrowKeepsTheArrow) {
  const std::string picture = Picture("pics/left.bmp", 1);
  CreateAlbum(Values({picture}), Buffer);
  ExpectArrows();
  EXPECT_EQ(TTempFolder::Read(Album + "/left (2).bmp"), TTempFolder::Read(picture));
}

// A picture that already lies in the album folder under its name is used
// where it is: neither copied nor touched.
TEST_F(AlbumAssembly, PictureInTheAlbumFolderIsUsedInPlace) {
  const std::string inside = Temp.Write("album/x.jpg", "own bytes");
  // A time far in the past, so that any write to the file would show as a newer one.
  SetModified(inside, 1000000000);
  const std::string other = Picture("other/x.jpg", 1);
  // The picture from outside comes first in the list and still gets the number. The name x.jpg
  // belongs to the file already lying in the album folder, wherever that file stands in the list.
  CreateAlbum(Values({other, inside}), Buffer);
  EXPECT_EQ(TTempFolder::Read(inside), "own bytes");
  EXPECT_EQ(Modified(inside), 1000000000);
  EXPECT_EQ(TTempFolder::Read(Album + "/x (2).jpg"), TTempFolder::Read(other));
  EXPECT_EQ(TTempFolder::Read(Album + "/page0.html"), Page(0, 2, "x (2).jpg"));
  EXPECT_EQ(TTempFolder::Read(Album + "/page1.html"), Page(1, 2, "x.jpg"));
}

// Nothing the album writes may take the name of a listed picture, whichever
// file of the album would have replaced it: an arrow or a page. Such a
// picture is no file of the album's, so the run stops before it writes.
TEST_F(AlbumAssembly, ListedPicturesInTheAlbumFolderAreNeverOverwritten) {
  // Inside is relative to the temporary folder, and the same text in Pictures marks where its full
  // path has to go, since that path is known only once the file is written.
  const struct {
    const char* What;
    const char* Inside;
    std::vector<std::string> Pictures;
    std::string Message;
  } cases[] = {
      {"an arrow's name", "album/left.bmp", {"album/left.bmp"}, NotTheAlbums(Album + "/left.bmp")},
      {"a page's name", "album/page0.html", {"album/page0.html"}, NotTheAlbums(Album + "/page0.html")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string inside = Temp.Write(c.Inside, "listed picture");
    std::vector<std::string> pictures;
    for (const auto& path : c.Pictures) pictures.push_back(path == c.Inside ? inside : path);
    EXPECT_EQ(FailureOf<EFCreateError>(Values(pictures)), c.Message);
    EXPECT_EQ(TTempFolder::Read(inside), "listed picture");
    EXPECT_EQ(AlbumFiles().size(), 1u) << "nothing written";
    // Empties the album folder again, so that the count of one file holds for the next case too.
    std::filesystem::remove(inside);
  }
}

// The arrows already are where the album needs them and stay untouched.
TEST_F(AlbumAssembly, ProgramFolderAsAlbumFolderUsesTheArrowsInPlace) {
  const std::string arrow = TTempFolder::Read(Program + "left.bmp");
  SetModified(Program + "left.bmp", 1000000000);
  // The same folder with and without the slash at its end. Comparing the two paths as texts would
  // miss the second spelling, and the arrows would then be copied onto themselves. The second pass
  // also runs over the picture and page left by the first.
  for (const std::string& folder : {Program, Program.substr(0, Program.size() - 1)}) {
    TAlbumValues values = Values({Picture("pics/x.jpg", 1)});
    values.Folder = folder;
    CreateAlbum(values, Buffer);
    EXPECT_EQ(TTempFolder::Read(Program + "left.bmp"), arrow);
    EXPECT_EQ(Modified(Program + "left.bmp"), 1000000000);
    EXPECT_EQ(TTempFolder::Read(Program + "x.jpg"), TTempFolder::Read(Temp / "pics/x.jpg"));
    EXPECT_EQ(TTempFolder::Read(Program + "page0.html"), Page(0, 1, "x.jpg"));
  }
}

TEST_F(AlbumAssembly, PictureDeletedAfterListing) {
  const std::string a = Picture("pics/a.jpg", 1);
  const std::string gone = Temp / "pics/gone.jpg";
  const std::string c = Picture("pics/c.jpg", 3);
  // The missing picture stops the run when its turn comes, not beforehand. The arrows and a.jpg
  // are already in place by then and stay there; c.jpg and the pages are not made, which gives
  // three files.
  EXPECT_EQ(FailureOf<EFOpenError>(Values({a, gone, c})), "Cannot open file " + gone);
  ExpectArrows();
  EXPECT_EQ(TTempFolder::Read(Album + "/a.jpg"), TTempFolder::Read(a));
  EXPECT_EQ(AlbumFiles().size(), 3u);
}

// A page of the user's, read-only or not, is never replaced: the run stops
// before its first write, so the album is not left half made.
TEST_F(AlbumAssembly, UsersPageInTheWayStopsTheRunBeforeItsFirstWrite) {
  for (const mode_t mode : {0444, 0644}) {
    // The mode is printed in decimal: 0444 shows as 292 and 0644 as 420.
    SCOPED_TRACE(mode);
    const std::string blocked = Temp.Write("album/page1.html", "old page");
    chmod(blocked.c_str(), mode);
    const std::vector<std::string> pictures = {Picture("pics/a.jpg", 1), Picture("pics/b.jpg", 2),
                                               Picture("pics/c.jpg", 3)};
    // Three pictures need page0.html to page2.html, so the file in the way belongs to the middle
    // page. It has to be found before the arrows, the pictures and page0.html are written.
    EXPECT_EQ(FailureOf<EFCreateError>(Values(pictures)), NotTheAlbums(blocked));
    EXPECT_EQ(AlbumFiles(), (std::map<std::string, std::string>{{"page1.html", "old page"}}));
    EXPECT_EQ(Buffer.Text(), "earlier text\r\n");
    std::filesystem::remove(blocked);
  }
}

TEST_F(AlbumAssembly, SecondRunGivesIdenticalFiles) {
  const std::vector<std::string> pictures = {Picture("pics/x.jpg", 1), Picture("other/x.jpg", 2)};
  CreateAlbum(Values(pictures), Buffer);
  const auto first = AlbumFiles();
  // The second run has to know the files of the first as the album's own. Taken for someone
  // else's, they would stop the run or push the pictures on to higher numbers.
  CreateAlbum(Values(pictures), Buffer);
  EXPECT_EQ(AlbumFiles(), first);
  EXPECT_EQ(first.size(), 6u);
}

TEST_F(AlbumAssembly, FolderNotChosen) {
  TCurrentDirectory inside(Temp.Path());
  TAlbumValues values = Values({Picture("pics/x.jpg", 1)});
  // A text that names no folder is used as a relative path like any other, here below the current
  // directory. The message gives the full path, and the run does not create the folder.
  values.Folder = "Please select a folder...";
  EXPECT_EQ(FailureOf<EFCreateError>(values), "Cannot create file " + Temp / "Please select a folder.../left.bmp");
  // With the arrow gone from the program folder as well, the error changes to the one for opening
  // it: the source is opened before the target is created.
  std::filesystem::remove(Program + "left.bmp");
  EXPECT_EQ(FailureOf<EFOpenError>(values), "Cannot open file " + Program + "left.bmp");
  EXPECT_FALSE(TTempFolder::Exists(Temp / "Please select a folder..."));
}

// The folder's path is resolved by the kernel, once: "lnk/.." is the folder
// above the link's target, and every file of the album lands there.
TEST_F(AlbumAssembly, FolderPathIsResolvedByTheKernelOnce) {
  Temp.MakeFolder("album/deep");
  // The link leads to album/deep, so the kernel takes lnk/.. to album. Shortening the path as text
  // would give the temporary folder instead, which is why the test ends by looking for stray files
  // there.
  std::filesystem::create_directory_symlink(Album + "/deep", Temp / "lnk");
  TCurrentDirectory inside(Temp.Path());
  TAlbumValues values = Values({Picture("pics/a.jpg", 1)});
  values.Folder = "lnk/..";
  CreateAlbum(values, Buffer);
  ExpectArrows();
  EXPECT_EQ(TTempFolder::Read(Album + "/a.jpg"), TTempFolder::Read(Temp / "pics/a.jpg"));
  EXPECT_EQ(TTempFolder::Read(Album + "/page0.html"), Page(0, 1, "a.jpg"));
  EXPECT_FALSE(TTempFolder::Exists(Temp / "left.bmp"));
  EXPECT_FALSE(TTempFolder::Exists(Temp / "page0.html"));
}

// One run at a time per album folder: a second one is refused at once, before
// it writes anything.
TEST_F(AlbumAssembly, FolderLockedByAnotherRun) {
  // A flock lock belongs to the open file and not to the process, so the run's own opening of the
  // folder meets this lock although both are in one process.
  const int folder = open(Album.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  EXPECT_EQ(FailureOf<EFCreateError>(Values({Picture("pics/x.jpg", 1)})), "Another album is being written in " + Album);
  close(folder);
  EXPECT_TRUE(AlbumFiles().empty());
}

// The folder is opened step by step when its path is longer than the system
// lets one call take, as cp does; every file lands in it.
TEST_F(AlbumAssembly, FolderBeyondThePathLimit) {
  // Each step adds 201 bytes with its slash, so 25 of them add 5025, more than the 4096 of
  // PATH_MAX on Linux. A single step of 200 bytes stays within the usual limit of 255 for one
  // name.
  const std::string step(200, 'd');
  std::string deep = Album;
  // One open descriptor for each level, from the album folder at index 0 to the deepest folder at
  // 25. Each folder is made and opened relative to the one before, because the full path would be
  // refused.
  std::vector<int> levels{open(Album.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(mkdirat(levels.back(), step.c_str(), 0755), 0);
    levels.push_back(openat(levels.back(), step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    deep += "/" + step;
  }
  ASSERT_GT(deep.size(), std::size_t{PATH_MAX});
  const std::string beach = Picture("pics/beach.jpg", 1);

  CreateAlbum({deep, "Holiday", "Ann", {beach}, Program}, Buffer);

  // Reads relative to the deepest folder's descriptor. A file that cannot be opened gives an empty
  // text, which then fails the comparison with the expected bytes.
  auto readAt = [&](const char* name) {
    std::string bytes;
    const int fd = openat(levels.back(), name, O_RDONLY | O_CLOEXEC);
    char chunk[4096];
    for (ssize_t done; fd >= 0 && (done = read(fd, chunk, sizeof chunk)) > 0;)
      bytes.append(chunk, static_cast<std::size_t>(done));
    if (fd >= 0) close(fd);
    return bytes;
  };
  EXPECT_EQ(readAt("beach.jpg"), TTempFolder::Read(beach));
  EXPECT_EQ(readAt("left.bmp"), TTempFolder::Read(Program + "left.bmp"));
  EXPECT_EQ(readAt("page0.html"), Page(0, 1, "beach.jpg"));
  // Taken down from the inside, since no path reaches the deepest files.
  for (const char* name : {"beach.jpg", "left.bmp", "right.bmp", "page0.html"}) unlinkat(levels.back(), name, 0);
  for (std::size_t i = levels.size() - 1; i > 0; --i) {
    close(levels[i]);
    unlinkat(levels[i - 1], step.c_str(), AT_REMOVEDIR);
  }
  close(levels.front());
}

// Keeps copies and pages in one list in the order of the calls, so the comparison also shows that
// the copies are all reported before the first page.
class TRecordingProgress : public TAlbumProgress {
public:
  void PictureCopied(int copied, int total) override {
    Events.push_back("copied " + std::to_string(copied) + "/" + std::to_string(total));
  }
  void PageWritten(int written, int total) override {
    Events.push_back("page " + std::to_string(written) + "/" + std::to_string(total));
  }
  std::vector<std::string> Events;
};

TEST_F(AlbumAssembly, ProgressCountsCopiesAndPages) {
  const std::string x = Picture("pics/x.jpg", 1);
  const std::string y = Picture("pics/y.jpg", 2);
  TRecordingProgress progress;
  // The repeated x.jpg is not copied again, so the total is 2 for copies but 3 for pages. The
  // arrows are not counted.
  CreateAlbum(Values({x, y, x}), Buffer, &progress);
  EXPECT_EQ(progress.Events,
            (std::vector<std::string>{"copied 1/2", "copied 2/2", "page 1/3", "page 2/3", "page 3/3"}));
}

}  // namespace
