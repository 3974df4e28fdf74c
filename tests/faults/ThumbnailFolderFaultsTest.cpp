// The clean-up meeting a thumbnail folder it cannot remove: a file put there
// after the last stale thumbnail went keeps the folder, untold; a folder the
// system refuses to remove stops the run with the system's reason.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "album/AlbumAssembly.h"
#include "base/Exceptions.h"
#include "base/StringList.h"
#include "tests/faults/PermissionsEnforced.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Acts once the last stale thumbnail is removed, before the folder is.
class TAfterLastThumbnail : public TRecordingProgress {
public:
  std::function<void()> Act;
  std::vector<std::string> Started;

  void FileStarted(const TAlbumFile& file) override { Started.emplace_back(file.Name); }
  void FileDone(const TAlbumFile& file) override {
    TRecordingProgress::FileDone(file);
    if (file.Action == TFileAction::Remove && file.Name == "thumbs/b.jpg.jpg") Act();
  }
};

class ThumbnailFolderFaults : public ::testing::Test {
protected:
  // An album with an index of a and b, then a clean run without the index:
  // it removes index.html, both thumbnails and then the folder.
  std::string CleanRunWithout(TAfterLastThumbnail& progress) {
    const std::string a = Temp.Write("pics/a.jpg", MakeJpeg(Quadrants(64, 48, Red, Green, Blue, Yellow)));
    const std::string b = Temp.Write("pics/b.jpg", MakeJpeg(Quadrants(48, 64, Red, Green, Blue, Yellow)));
    TStringList buffer;
    CreateAlbum({Album, "T", "", {a, b}, Program}, buffer, nullptr, {.Web = {.Index = true}});
    try {
      CreateAlbum({Album, "T", "", {a, b}, Program}, buffer, &progress, {.Clean = true, .Workers = 1});
    } catch (const EFCreateError& e) {
      return e.Message();
    }
    return "";
  }

  TTempFolder Temp;
  const TProgramFolder ProgramFolder{Temp};
  const std::string Program = ProgramFolder.Path();
  const std::string Album = Temp.MakeFolder("album");
  const std::string Pictures = Temp.MakeFolder("pics");
  const std::vector<std::string> Removed{"remove index.html", "remove thumbs/a.jpg.jpg", "remove thumbs/b.jpg.jpg"};
};

TEST_F(ThumbnailFolderFaults, AFileArrivingAfterTheLastThumbnailKeepsTheFolderUntold) {
  TAfterLastThumbnail progress;
  progress.Act = [&] { Temp.Write("album/thumbs/notes.txt", "mine"); };
  EXPECT_EQ(CleanRunWithout(progress), "");
  EXPECT_EQ(TTempFolder::Read(Album + "/thumbs/notes.txt"), "mine");
  EXPECT_EQ(std::vector<std::string>(progress.Files.end() - 3, progress.Files.end()), Removed);
  EXPECT_EQ(progress.Started.back(), "thumbs/b.jpg.jpg");
}

TEST_F(ThumbnailFolderFaults, AFolderTheSystemWillNotRemoveRaisesTheRemoveError) {
  TPermissionsEnforced permissions;
  if (!permissions.Active()) GTEST_SKIP() << "file permissions cannot be enforced for this process";
  TAfterLastThumbnail progress;
  progress.Act = [&] { chmod(Album.c_str(), 0555); };
  const std::string failure = CleanRunWithout(progress);
  chmod(Album.c_str(), 0755);
  EXPECT_EQ(failure, "Cannot remove file \"" + fs::absolute(Album).string() + "/thumbs\". Permission denied");
  EXPECT_TRUE(fs::is_directory(Album + "/thumbs"));
  EXPECT_EQ(std::vector<std::string>(progress.Files.end() - 3, progress.Files.end()), Removed);
  EXPECT_EQ(progress.Started.back(), "thumbs") << "the failure belongs to the folder";
}

}  // namespace
