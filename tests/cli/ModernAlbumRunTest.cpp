// velumbra-album --theme modern with files that are not the pictures they
// seem: a file that is no picture by its first bytes is left out, told.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

class ModernAlbumRun : public ::testing::Test {
protected:
  void SetUp() override {
    Temp.MakeFolder("album");
    Temp.MakeFolder("pics");
    Temp.Write("pics/photo.jpg", MakeJpeg(Quadrants(120, 80, Red, Green, Blue, Yellow)));
  }

  TProcessResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--output", "album", "--theme", "modern"});
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    return Tool.Run(args, setup);
  }

  std::set<std::string> AlbumFiles() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Temp / "album"))
      files.insert(std::filesystem::relative(entry.path(), Temp / "album").string());
    return files;
  }

  TTempFolder Temp;
  const TProgramFolder ProgramFolder{Temp};
  const TProcessRunner Tool{ProgramFolder.Install(VELUMBRA_ALBUM_EXE)};
};

TEST_F(ModernAlbumRun, AFileThatIsNoPictureIsLeftOutAndTold) {
  Temp.Write("pics/clip.mp4", std::string("\0\0\0\x18"
                                          "ftypmp42",
                                          12) +
                                  PatternBytes(2000));
  Temp.Write("pics/notes.jpg", "Not a picture at all\n");
  const TProcessResult run = Run({"pics/clip.mp4", "pics/photo.jpg", "pics/notes.jpg"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  const std::string leftOut =
      " is not a picture of a kind this program knows by its first bytes (JPEG, PNG, GIF, BMP, HEIC, AVIF, WebP, "
      "TIFF); the modern album leaves it out.\n";
  EXPECT_EQ(run.Err,
            "velumbra-album: warning: pics/clip.mp4" + leftOut + "velumbra-album: warning: pics/notes.jpg" + leftOut);
  EXPECT_EQ(AlbumFiles(), (std::set<std::string>{".velumbra-record", "index.html", "page0.html", "photo.jpg", "thumbs",
                                                 "thumbs/photo.jpg.jpg", "thumbs/photo.jpg@2x.jpeg"}));
  EXPECT_NE(TTempFolder::Read(Temp / "album/page0.html").find("<img src=\"photo.jpg\""), std::string::npos);
  EXPECT_NE(TTempFolder::Read(Temp / "album/page0.html").find("1 of 1"), std::string::npos);
}

}  // namespace
