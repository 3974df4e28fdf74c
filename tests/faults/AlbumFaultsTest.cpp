// Faults while an album is written (CreateAlbum): a disk that fills up, a
// picture that is lost between two copies, an album folder that goes away.
// Each must end in the right error, with what was written before intact, no
// source changed and no partial file passed off as done.
#include <sys/stat.h>
#include <unistd.h>

#include "Exceptions.h"
#include "FaultFixture.h"
#include "PermissionsEnforced.h"
#include "SmallDisk.h"

namespace {

constexpr std::size_t KiB = 1024;

class AlbumFaults : public TFaultFixture {
protected:
  // Runs the album into the folder and returns the error's class and message.
  std::string FailureOf(const std::string& album, const std::vector<std::string>& pictures,
                        TActingProgress& progress) {
    TStringList buffer;
    try {
      CreateAlbum({album, AlbumTitle, AlbumAuthor, pictures, Program}, buffer, &progress);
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

TEST_F(AlbumFaults, DiskFillsUpWhileCopying) {
  TSmallDisk disk(Temp.MakeFolder("disk"), 64 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string a = Picture("a.jpg", 8000), big = Picture("big.jpg", 200000), c = Picture("c.jpg", 3000);
  TActingProgress progress;

  EXPECT_EQ(FailureOf(disk.Path(), {a, big, c}, progress), "EWriteError: Stream write error");

  auto files = FilesIn(disk.Path());
  ASSERT_EQ(files.count("big.jpg"), 1u);
  const std::string cut = files["big.jpg"];
  files.erase("big.jpg");
  EXPECT_EQ(files, AlbumStart({a}, 0, {}));
  EXPECT_LT(cut.size(), Sources[big].size());
  EXPECT_EQ(cut, Sources[big].substr(0, cut.size()));
  EXPECT_EQ(progress.Copied, 1);
}

TEST_F(AlbumFaults, DiskFillsUpWhileWritingPages) {
  // The arrows take four pages of the disk and each picture one, which leaves
  // room for two of the ten album pages.
  TSmallDisk disk(Temp.MakeFolder("disk"), 64 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const auto pictures = Pictures(10, 2000);
  std::vector<std::string> names;
  for (const auto& path : pictures) names.push_back(std::filesystem::path(path).filename().string());
  TActingProgress progress;

  EXPECT_EQ(FailureOf(disk.Path(), pictures, progress), "EWriteError: Stream write error");

  ASSERT_EQ(progress.Copied, 10);
  ASSERT_LT(progress.Written, 10);
  const int failed = progress.Written;
  auto files = FilesIn(disk.Path());
  ASSERT_EQ(files.count(PageFileName(failed)), 1u);
  const std::string cut = files[PageFileName(failed)];
  files.erase(PageFileName(failed));
  EXPECT_EQ(files, AlbumStart(pictures, failed, names));
  const std::string whole = PageText(failed, 10, names[static_cast<std::size_t>(failed)]);
  EXPECT_LT(cut.size(), whole.size());
  EXPECT_EQ(cut, whole.substr(0, cut.size()));
}

TEST_F(AlbumFaults, NoRoomForAnotherFileGivesTheCreateError) {
  // Five files: the folder itself, the arrows and two copies.
  TSmallDisk disk(Temp.MakeFolder("disk"), 1024 * KiB, 5);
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
     [](const std::string& path) { unlink(path.c_str()), symlink((path + ".gone").c_str(), path.c_str()); }},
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
    {"moved while copying", false, true, "EFCreateError: Cannot create file %/b.jpg"},
    {"removed while writing pages", true, false,
     "EFCreateError: Cannot create file \"%/page1.html\". No such file or directory"},
    {"moved while writing pages", true, true,
     "EFCreateError: Cannot create file \"%/page1.html\". No such file or directory"},
};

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
    expected.replace(expected.find('%'), 1, album);
    EXPECT_EQ(FailureOf(album, {a, b, c}, progress), expected);
    EXPECT_FALSE(TTempFolder::Exists(album)) << "the album folder came back";
    if (loss.Moved) {
      const auto before = loss.DuringPages ? AlbumStart({a, b, c}, 1, {"a.jpg", "b.jpg", "c.jpg"}) : AlbumStart({a}, 0, {});
      EXPECT_EQ(FilesIn(moved), before);
    }
  }
}

}  // namespace
