// velumbra-album --theme modern with files that are not the pictures they
// seem: a file that is no picture by its first bytes is left out, told; a
// picture that does not decode, or is too large to decode in memory, goes in
// as it is with its name for a tile, told, unless --strict.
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

// A progressive JPEG whose header says 15000 x 15000 at full colour: its
// coefficients alone would take 1.3 GB, so it is refused from its header.
std::string HugeProgressiveJpeg() {
  std::string jpeg = MakeJpeg(Quadrants(16, 16, Red, Green, Blue, Yellow), TJpegColour::Rgb, true);
  // Counted from this marker, the frame header has the height at 5, the width at 7 and the
  // sampling bytes of the three components at 11, 14 and 17.
  const std::size_t frame = jpeg.find("\xFF\xC2");
  const std::string side = "\x3A\x98";  // 15000
  jpeg.replace(frame + 5, 2, side);
  jpeg.replace(frame + 7, 2, side);
  // 0x11 means one sample across and one down for each component, so none is stored at a reduced
  // size: 15000 x 15000 x 3 coefficients of 2 bytes make 1.35 GB.
  for (const std::size_t component : {frame + 11, frame + 14, frame + 17}) jpeg[component] = '\x11';
  return jpeg;
}

// Gives each test its own folder with an empty album and one sound picture, photo.jpg, and runs
// the program there as a separate process, so a test judges it by its exit code, its output and
// the files it leaves.
class ModernAlbumRun : public ::testing::Test {
protected:
  void SetUp() override {
    Temp.MakeFolder("album");
    Temp.MakeFolder("pics");
    Temp.Write("pics/photo.jpg", MakeJpeg(Quadrants(120, 80, Red, Green, Blue, Yellow)));
  }

  // Puts the options common to these tests in front of the given ones. The names are relative to
  // the temporary folder, so the expected messages can spell them out without its path.
  TProcessResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--output", "album", "--theme", "modern"});
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    return Tool.Run(args, setup);
  }

  // Folders are listed as well as files, which is why "thumbs" stands by itself in an expected
  // set.
  std::set<std::string> AlbumFiles() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Temp / "album"))
      files.insert(std::filesystem::relative(entry.path(), Temp / "album").string());
    return files;
  }

  // Must stay the first member: members are built in this order, ProgramFolder takes Temp, and
  // Tool takes what ProgramFolder installs.
  TTempFolder Temp;
  const TProgramFolder ProgramFolder{Temp};
  const TProcessRunner Tool{ProgramFolder.Install(VELUMBRA_ALBUM_EXE)};
};

TEST_F(ModernAlbumRun, AFileThatIsNoPictureIsLeftOutAndTold) {
  // The length is given because the text starts with zero bytes, where a plain C string would end.
  // The literal is split after \x18 because the f of "ftyp" is a hexadecimal digit and would be
  // read as part of the escape.
  Temp.Write("pics/clip.mp4", std::string("\0\0\0\x18"
                                          "ftypmp42",
                                          12) +
                                  PatternBytes(2000));
  // The name ends in .jpg but the content is text, so going by the extension would let it in.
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
  // The clip was given first, yet the photo has page0 and counts as 1 of 1: a file left out takes
  // no page number.
  EXPECT_NE(TTempFolder::Read(Temp / "album/page0.html").find("<img src=\"photo.jpg\""), std::string::npos);
  EXPECT_NE(TTempFolder::Read(Temp / "album/page0.html").find("1 of 1"), std::string::npos);
}

TEST_F(ModernAlbumRun, APictureThatDoesNotDecodeOrIsTooLargeGetsATileWithItsName) {
  // The signature is a GIF's and the size reads 16 x 16, so the file passes as a picture by its
  // first bytes; the x's after them are what the decoder fails on.
  const std::string broken = std::string("GIF89a\x10\0\x10\0", 10) + std::string(300, 'x');
  const std::string huge = InterlacedRgbaPngHeader(16384);
  Temp.Write("pics/broken.gif", broken);
  Temp.Write("pics/huge.png", huge);
  Temp.Write("pics/huge.jpg", HugeProgressiveJpeg());
  // The JPEG's web copy tells it first (the pictures go before the
  // thumbnails), then its thumbnail.
  const TProcessResult run =
      Run({"--max-size", "100", "pics/photo.jpg", "pics/broken.gif", "pics/huge.png", "pics/huge.jpg"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // The output is compared whole, so each picture may be warned about once only and must stand
  // once in the closing lists, the damaged one apart from the two too large.
  EXPECT_EQ(run.Err,
            "velumbra-album: warning: pics/huge.jpg: Picture is too large to decode in memory (15000 x 15000 "
            "pixels); it is copied as it is, without a thumbnail.\n"
            "velumbra-album: warning: pics/broken.gif: GIF picture is damaged: Wrong record type detected; it is "
            "copied as it is, without a thumbnail.\n"
            "velumbra-album: warning: pics/huge.png: Picture is too large to decode in memory (16384 x 16384 "
            "pixels); it is copied as it is, without a thumbnail.\n"
            "velumbra-album: 1 damaged picture (--strict stops at it):\n"
            "  pics/broken.gif\n"
            "velumbra-album: 2 pictures too large to decode in memory (--strict stops at them):\n"
            "  pics/huge.jpg\n"
            "  pics/huge.png\n");
  EXPECT_EQ(TTempFolder::Read(Temp / "album/broken.gif"), broken);
  EXPECT_EQ(TTempFolder::Read(Temp / "album/huge.png"), huge);
  // The pages follow the order of the arguments, with photo.jpg as page0, and not the order of the
  // warnings, where huge.jpg comes first.
  const std::string index = TTempFolder::Read(Temp / "album/index.html");
  EXPECT_NE(index.find("<li><a href=\"page1.html\"><span>broken.gif</span></a></li>\r\n"
                       "<li><a href=\"page2.html\"><span>huge.png</span></a></li>\r\n"
                       "<li><a href=\"page3.html\"><span>huge.jpg</span></a></li>\r\n"),
            std::string::npos)
      << index;
  EXPECT_EQ(AlbumFiles().count("thumbs/huge.png.jpg") + AlbumFiles().count("thumbs/broken.gif.jpg"), 0u);

  // The strict run needs an empty album: the index.html of the first run would still be there and
  // fail the last check.
  std::filesystem::remove_all(Temp / "album");
  Temp.MakeFolder("album");
  const TProcessResult strict = Run({"--strict", "pics/photo.jpg", "pics/huge.png"});
  EXPECT_EQ(strict.ExitCode, 1);
  EXPECT_EQ(strict.Err,
            "velumbra-album: making a thumbnail of pics/huge.png as album/thumbs/huge.png.jpg: Picture is too large "
            "to decode in memory (16384 x 16384 pixels)\n");
  EXPECT_FALSE(TTempFolder::Exists(Temp / "album/index.html"));
}

// A HEIC that does not decode has no web copy: it goes in as its bytes, never
// through the metadata cleaner, which reads no HEIC, and the album is written.
TEST_F(ModernAlbumRun, AHeicThatDoesNotDecodeGoesInAsItsBytes) {
  // The first 24 bytes announce a HEIC, so the file is taken for a picture; the zeros after them
  // hold nothing to decode. The length and the split literal are needed as for the clip above.
  const std::string heic = std::string(
                               "\0\0\0\x18"
                               "ftypheic\0\0\0\0mif1heic",
                               24) +
                           std::string(3000, '\0');
  Temp.Write("pics/IMG_1.HEIC", heic);
  const TProcessResult run = Run({"pics/photo.jpg", "pics/IMG_1.HEIC"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Err.find("pics/IMG_1.HEIC: HEIF picture is damaged: "), std::string::npos) << run.Err;
  EXPECT_EQ(TTempFolder::Read(Temp / "album/IMG_1.jpg"), heic);
  EXPECT_TRUE(TTempFolder::Exists(Temp / "album/page1.html"));
}

TEST_F(ModernAlbumRun, TheHelpSaysItIsMadeForPublishingAndLeavesOutWhatIsNoPicture) {
  // Calls the tool directly, as Run would add the album options.
  const TProcessResult help = Tool.Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  // Line breaks and indentation are matched too, so wrapping the help text differently fails here.
  EXPECT_NE(help.Out.find("--thumb-size and --keep-metadata, copies no arrows; made\n"
                          "                   for publishing as with --max-size (no picture in it keeps\n"
                          "                   its location unless --keep-metadata), it leaves out, with\n"
                          "                   a warning, a file that is no picture by its first bytes\n"),
            std::string::npos)
      << help.Out;
}

}  // namespace
