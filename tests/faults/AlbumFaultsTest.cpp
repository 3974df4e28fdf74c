// Faults while an album is written (CreateAlbum): a disk that fills up, a
// picture that is lost between two copies, an album folder that goes away.
// Each must end in the right error, with what was written before intact, no
// source changed and no partial file passed off as done.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "base/Exceptions.h"
#include "tests/faults/FaultFixture.h"
#include "tests/faults/PermissionsEnforced.h"
#include "tests/faults/SmallDisk.h"

namespace {

constexpr std::size_t KiB = 1024;

class AlbumFaults : public TFaultFixture {
protected:
  // Runs the album into the folder and returns the error's class and message.
  // The faults act between two steps, so the files are made one after
  // another: on every core the next ones would be made already.
  std::string FailureOf(const std::string& album, const std::vector<std::string>& pictures, TActingProgress& progress) {
    TStringList buffer;
    try {
      CreateAlbum({album, AlbumTitle, AlbumAuthor, pictures, Program}, buffer, &progress, {.Workers = 1});
    } catch (const EWriteError& e) {
      return "EWriteError: " + e.Message();
    } catch (const EFCreateError& e) {
      return "EFCreateError: " + e.Message();
    } catch (const EFOpenError& e) {
      return "EFOpenError: " + e.Message();
    } catch (const Exception& e) {
      return "other error: " + e.Message();
    }
    return "no error";
  }

  std::vector<std::string> Pictures(int count, std::size_t size) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back(Picture("p" + std::to_string(i) + ".jpg", size));
    return paths;
  }
};

// A copy cut short by a full disk is given up: no half file stays under an
// album name.
TEST_F(AlbumFaults, DiskFillsUpWhileCopying) {
  TSmallDisk disk(Temp.MakeFolder("disk"), 64 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string a = Picture("a.jpg", 8000), big = Picture("big.jpg", 200000), c = Picture("c.jpg", 3000);
  TActingProgress progress;

  EXPECT_EQ(FailureOf(disk.Path(), {a, big, c}, progress), "EWriteError: Stream write error");

  EXPECT_EQ(FilesIn(disk.Path()), AlbumStart({a}, 0, {}));
  EXPECT_EQ(progress.Copied, 1);
}

TEST_F(AlbumFaults, DiskFillsUpWhileWritingPages) {
  // The arrows take four pages of the disk, the record four and each picture
  // one, which leaves room for two of the ten album pages.
  TSmallDisk disk(Temp.MakeFolder("disk"), 80 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const auto pictures = Pictures(10, 2000);
  std::vector<std::string> names;
  for (const auto& path : pictures) names.push_back(std::filesystem::path(path).filename().string());
  TActingProgress progress;

  EXPECT_EQ(FailureOf(disk.Path(), pictures, progress), "EWriteError: Stream write error");

  ASSERT_EQ(progress.Copied, 10);
  ASSERT_LT(progress.Written, 10);
  EXPECT_EQ(FilesIn(disk.Path()), AlbumStart(pictures, progress.Written, names));
}

// Run again over an earlier album on a full disk, the files that are being
// replaced keep their earlier bytes: an edited picture's copy and a page.
TEST_F(AlbumFaults, DiskFillsUpReplacingAnEarlierAlbum) {
  TSmallDisk disk(Temp.MakeFolder("disk"), 64 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string a = Picture("a.jpg", 2000), b = Picture("b.jpg", 2000);
  TActingProgress first;
  ASSERT_EQ(FailureOf(disk.Path(), {a, b}, first), "no error");
  const auto earlier = FilesIn(disk.Path());
  std::ofstream filler(disk.Path() + "/filler", std::ios::binary);
  for (int i = 0; i < 64 && filler; ++i) filler << std::string(KiB, 'f') << std::flush;
  filler.close();
  Forget(b);
  Temp.Write("pics/b.jpg", PatternBytes(2000, 77));
  SetModified(b, Modified(b) + 10);

  const struct {
    const char* What;
    std::string Title;
  } runs[] = {{"edited picture", AlbumTitle}, {"new title", "New title"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.What);
    TStringList buffer;
    EXPECT_THROW(CreateAlbum({disk.Path(), run.Title, AlbumAuthor, {a, b}, Program}, buffer), EWriteError);
    auto files = FilesIn(disk.Path());
    files.erase("filler");
    EXPECT_EQ(files, earlier);
    Temp.Write("pics/b.jpg", earlier.at("b.jpg"));
    SetModified(b, Modified(disk.Path() + "/b.jpg"));
  }
}
TEST_F(AlbumFaults, NoRoomForAnotherFileGivesTheCreateError) {
  // Six files: the folder itself, the record, the arrows and two copies.
  TSmallDisk disk(Temp.MakeFolder("disk"), 1024 * KiB, 6);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string a = Picture("a.jpg", 3000), b = Picture("b.jpg", 3000), c = Picture("c.jpg", 3000);
  TActingProgress progress;

  EXPECT_EQ(FailureOf(disk.Path(), {a, b, c}, progress), "EFCreateError: Cannot create file " + disk.Path() + "/c.jpg");
  EXPECT_EQ(FilesIn(disk.Path()), AlbumStart({a, b}, 0, {}));
}

// What can become of the second picture after the first one is copied.
struct TPictureLoss {
  const char* What;
  void (*Apply)(const std::string& path);
};

const TPictureLoss PictureLosses[] = {
    {"deleted", [](const std::string& path) { unlink(path.c_str()); }},
    {"made unreadable", [](const std::string& path) { chmod(path.c_str(), 0); }},
    {"replaced by a folder", [](const std::string& path) { unlink(path.c_str()), mkdir(path.c_str(), 0755); }},
    {"replaced by a dangling link",
     [](const std::string& path) {
       unlink(path.c_str());
       ASSERT_EQ(symlink((path + ".gone").c_str(), path.c_str()), 0);
     }},
};

TEST_F(AlbumFaults, PictureLostBetweenCopies) {
  TPermissionsEnforced permissions;
  if (!permissions.Active()) GTEST_SKIP() << "file permissions cannot be enforced for this process";
  for (const auto& loss : PictureLosses) {
    SCOPED_TRACE(loss.What);
    const std::string album = Temp.MakeFolder(std::string("album ") + loss.What);
    Temp.MakeFolder(std::string("pics/") + loss.What);
    const std::string a = Picture(loss.What + std::string("/a.jpg"), 5000);
    const std::string b = Picture(loss.What + std::string("/b.jpg"), 6000);
    const std::string c = Picture(loss.What + std::string("/c.jpg"), 7000);
    Forget(b);
    TActingProgress progress;
    progress.AfterCopy = [&](int copied) {
      if (copied == 1) loss.Apply(b);
    };

    EXPECT_EQ(FailureOf(album, {a, b, c}, progress), "EFOpenError: Cannot open file " + b);
    EXPECT_EQ(FilesIn(album), AlbumStart({a}, 0, {}));
    EXPECT_EQ(progress.Written, 0);
  }
}

// The run takes each picture's status once, when it plans; what the copy
// then meets is checked as it copies. A picture written to after the plan
// goes in as it now is, and its copy is the album's for the next run, which
// keeps it; one that became a FIFO meanwhile is refused with the open error,
// and not a byte is read from it.
TEST_F(AlbumFaults, PictureChangedAfterThePlan) {
  const std::string album = Temp.MakeFolder("album");
  const std::string a = Picture("a.jpg", 5000), b = Picture("b.jpg", 6000);
  Forget(b);
  TActingProgress progress;
  progress.AfterCopy = [&](int copied) {
    if (copied == 1) Temp.Write("pics/b.jpg", PatternBytes(7000, 99));
  };
  ASSERT_EQ(FailureOf(album, {a, b}, progress), "no error");
  EXPECT_EQ(TTempFolder::Read(album + "/b.jpg"), PatternBytes(7000, 99));

  struct TActions : TAlbumProgress {
    std::map<std::string, TFileAction> Done;
    void FileDone(const TAlbumFile& file) override { Done[std::string(file.Name)] = file.Action; }
  } again;
  TStringList buffer;
  CreateAlbum({album, AlbumTitle, AlbumAuthor, {a, b}, Program}, buffer, &again, {.Workers = 1});
  EXPECT_EQ(again.Done.at("a.jpg"), TFileAction::Keep);
  EXPECT_EQ(again.Done.at("b.jpg"), TFileAction::Keep);
  EXPECT_EQ(again.Done.at("page1.html"), TFileAction::Keep);
}

TEST_F(AlbumFaults, PictureThatBecameAFifoIsNotRead) {
  const std::string album = Temp.MakeFolder("album");
  const std::string a = Picture("a.jpg", 5000), b = Picture("b.jpg", 6000), c = Picture("c.jpg", 7000);
  Forget(b);
  int fifo = -1;
  TActingProgress progress;
  progress.AfterCopy = [&](int copied) {
    if (copied != 1) return;
    unlink(b.c_str());
    ASSERT_EQ(mkfifo(b.c_str(), 0600), 0);
    fifo = open(b.c_str(), O_RDWR | O_NONBLOCK);  // both ends, so the bytes wait in it
    ASSERT_EQ(write(fifo, "bytes", 5), 5);
  };

  EXPECT_EQ(FailureOf(album, {a, b, c}, progress), "EFOpenError: Cannot open file " + b);
  char left[8];
  EXPECT_EQ(read(fifo, left, sizeof left), 5) << "the run read from the FIFO";
  close(fifo);
  EXPECT_EQ(FilesIn(album), AlbumStart({a}, 0, {}));
}

// The album folder goes away after the first copy or the first page; it is
// either removed with what it holds or moved elsewhere whole.
struct TFolderLoss {
  const char* What;
  bool DuringPages;
  bool Moved;
  const char* Message;  // after the album folder's path
};

const TFolderLoss FolderLosses[] = {
    {"removed while copying", false, false, "EFCreateError: Cannot create file %/b.jpg"},
    {"moved while copying", false, true, "no error"},
    {"removed while writing pages", true, false,
     "EFCreateError: Cannot create file \"%/page1.html\". No such file or directory"},
    {"moved while writing pages", true, true, "no error"},
};

// The run holds the folder open, so a folder moved away whole still receives
// the whole album; one that was removed cannot take another file.
TEST_F(AlbumFaults, AlbumFolderGoneMidRun) {
  for (const auto& loss : FolderLosses) {
    SCOPED_TRACE(loss.What);
    const std::string album = Temp.MakeFolder(std::string("album ") + loss.What);
    const std::string moved = album + " (moved)";
    const std::string a = Picture("a.jpg", 5000), b = Picture("b.jpg", 6000), c = Picture("c.jpg", 7000);
    auto goAway = [&] {
      if (loss.Moved)
        std::filesystem::rename(album, moved);
      else
        std::filesystem::remove_all(album);
    };
    TActingProgress progress;
    progress.AfterCopy = [&](int copied) {
      if (!loss.DuringPages && copied == 1) goAway();
    };
    progress.AfterPage = [&](int written) {
      if (loss.DuringPages && written == 1) goAway();
    };

    std::string expected = loss.Message;
    if (const auto at = expected.find('%'); at != std::string::npos) expected.replace(at, 1, album);
    EXPECT_EQ(FailureOf(album, {a, b, c}, progress), expected);
    EXPECT_FALSE(TTempFolder::Exists(album)) << "the album folder came back";
    if (loss.Moved) {
      EXPECT_EQ(FilesIn(moved), AlbumStart({a, b, c}, 3, {"a.jpg", "b.jpg", "c.jpg"}));
    }
  }
}

}  // namespace
