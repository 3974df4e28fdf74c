// An album made for the web publishes no location unless asked: the JPEG,
// PNG and WebP pictures that carry one go in without it, read back here with
// exiftool, and with --keep-metadata as they are.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/imaging/LocatedPictures.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

const char* const Located[] = {"located.jpg", "located.png", "located.webp"};

class PublishedLocation : public ::testing::Test {
protected:
  void SetUp() override {
    Temp.MakeFolder("album");
    Temp.MakeFolder("pics");
    for (const char* name : Located) WriteLocatedPicture(Temp / ("pics/" + std::string(name)));
    WritePlainPicture(Temp / "pics/plain.jpg");
  }

  TProcessResult Run(std::vector<std::string> options, bool onTerminal = false) {
    // On a terminal the listing would take the place of the summary line.
    std::vector<std::string> args{"--output", "album"};
    if (!onTerminal) args.push_back("--verbose");
    args.insert(args.end(), options.begin(), options.end());
    for (const char* name : Located) args.push_back("pics/" + std::string(name));
    args.push_back("pics/plain.jpg");
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    return onTerminal ? Tool.RunOnTerminal(args, setup) : Tool.Run(args, setup);
  }

  static ino_t Inode(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
  }

  TTempFolder Temp;
  const TProgramFolder ProgramFolder{Temp};
  const TProcessRunner Tool{ProgramFolder.Install(VELUMBRA_ALBUM_EXE)};
};

// Each located picture goes in as a copy the album made, without a position
// and with the picture's pixels, date, camera, orientation, profile and
// copyright; the plain one stays a byte copy. A second run keeps them all.
TEST_F(PublishedLocation, TheAlbumsCopiesCarryNoLocation) {
  const TProcessResult run = Run({"--max-size", "1024"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  for (const char* name : Located) {
    SCOPED_TRACE(name);
    const std::string copy = Temp / ("album/" + std::string(name)), picture = Temp / ("pics/" + std::string(name));
    const std::string tags = ExifToolTags(copy);
    EXPECT_EQ(tags.find("GPS"), std::string::npos) << tags;
    EXPECT_EQ(tags.find("SerialNumber"), std::string::npos) << tags;
    for (const char* kept : {"2026:05:01 10:00:00", "Jo Photographer", "Orientation                     : 6",
                             "Artifex Software sRGB", "Phonecam"})
      EXPECT_NE(tags.find(kept), std::string::npos) << kept << "\n" << tags;
    EXPECT_EQ(DecodedPixels(copy), DecodedPixels(picture));
    EXPECT_NE(run.Out.find("create " + std::string(name) + " from pics/" + name +
                           " (without its location; keeps date taken, camera, orientation, colour profile, "
                           "copyright)\n"),
              std::string::npos)
        << run.Out;
  }
  EXPECT_EQ(TTempFolder::Read(Temp / "album/plain.jpg"), TTempFolder::Read(Temp / "pics/plain.jpg"));
  const std::string record = TTempFolder::Read(Temp / "album/.velumbra-record");
  EXPECT_NE(record.find(" clean:gps "), std::string::npos) << record;

  const ino_t before = Inode(Temp / "album/located.png");
  const TProcessResult again = Run({"--max-size", "1024"});
  ASSERT_EQ(again.ExitCode, 0) << again.Err;
  EXPECT_NE(again.Out.find("keep located.png from pics/located.png (unchanged since it was made; keeps date taken"),
            std::string::npos)
      << again.Out;
  EXPECT_EQ(Inode(Temp / "album/located.png"), before);
}

// With --keep-metadata every picture goes in as it is, position included;
// the summary line says how many published pictures carry one.
TEST_F(PublishedLocation, KeepMetadataKeepsTheLocationAndTheSummaryCountsIt) {
  const struct {
    std::vector<std::string> Options;
    const char* Summary;
  } cases[] = {
      {{"--max-size", "1024"}, "; 0 published pictures carry a location\r\n"},
      {{"--max-size", "1024", "--keep-metadata"}, "; 3 published pictures carry a location\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Summary);
    const TProcessResult run = Run(c.Options, true);
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    EXPECT_TRUE(run.Out.ends_with(c.Summary)) << run.Out;
  }
  for (const char* name : Located) {
    SCOPED_TRACE(name);
    EXPECT_EQ(TTempFolder::Read(Temp / ("album/" + std::string(name))),
              TTempFolder::Read(Temp / ("pics/" + std::string(name))));
    EXPECT_NE(ExifToolTags(Temp / ("album/" + std::string(name))).find("GPSLatitude"), std::string::npos);
  }
}

// A HEIC goes in as a JPEG web copy that carries its EXIF as a JPEG's web
// copy does: without the location, unless --keep-metadata keeps it, and then
// the summary counts it.
TEST_F(PublishedLocation, AHeicsWebCopyCarriesItsLocationOnlyWhenAskedAndIsCounted) {
  WriteLocatedPicture(Temp / "pics/phone.heic");
  const struct {
    std::vector<std::string> Options;
    bool Located;
    const char* Summary;
  } cases[] = {
      {{"--max-size", "1024"}, false, "; 0 published pictures carry a location\r\n"},
      {{"--max-size", "1024", "--keep-metadata"}, true, "; 1 published pictures carry a location\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Summary);
    std::vector<std::string> args{"--output", "album"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    args.push_back("pics/phone.heic");
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    const TProcessResult run = Tool.RunOnTerminal(args, setup);
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    EXPECT_TRUE(run.Out.ends_with(c.Summary)) << run.Out;
    const std::string tags = ExifToolTags(Temp / "album/phone.jpg");
    EXPECT_EQ(tags.find("GPSLatitude") != std::string::npos, c.Located) << tags;
    EXPECT_NE(tags.find("2026:05:01 10:00:00"), std::string::npos) << tags;
  }
}

}  // namespace
