/*
 * Runs the built album tool as a process of its own and checks what a user gets from it: the exit
 * code, both outputs and the files left in the album folder. The fixture plants two pictures and
 * installs the program in a temporary folder, and its run helpers start the tool there. Expected
 * albums come from the engine, called in the test process with the same values, or are spelled out
 * as listings and messages. A written album ends with 0, a failure on the way with 1 and a usage
 * error with 2. Loops whose cases write to the album folder and need it empty remove and remake it
 * first.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "album/AlbumAssembly.h"
#include "base/StringList.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/AlbumExpectations.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

// pics/a.jpg holds no picture: with web options it is copied as it is, told.
const std::string NotAPictureWarning =
    "velumbra-album: warning: pics/a.jpg is not a picture of a kind this program knows by its first bytes (JPEG, "
    "PNG, GIF, BMP, HEIC, AVIF, WebP, TIFF); it goes in as it is.\n";

// The album tool of one test: the built binary copied, with the arrows, into a
// program folder of the test's own, run in the test's folder.
class VelumbraAlbum : public ::testing::Test {
protected:
  void SetUp() override {
    Temp.MakeFolder("album");
    Temp.MakeFolder("pics");
    // Patterned bytes are enough for a plain album, which copies a file without decoding it; with
    // web options they draw NotAPictureWarning.
    A = Temp.Write("pics/a.jpg", PatternBytes(5000, 1));
    // The space and the # in this name have to be encoded in a page's links, so albums with this
    // picture test that too.
    B = Temp.Write("pics/b c#.jpg", PatternBytes(7000, 2));
  }

  // Runs in the test's folder with standard input from the text and both
  // outputs captured (standard output into another file when one is named).
  TProcessResult Run(const std::vector<std::string>& args, const std::string& input = "",
                     const std::string& output = "") {
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    setup.Input = input;
    setup.OutputFile = output;
    return Tool.Run(args, setup);
  }

  // Runs with its outputs on a terminal; Out is what the terminal got.
  TProcessResult RunOnTerminal(const std::vector<std::string>& args) {
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    return Tool.RunOnTerminal(args, setup);
  }

  // The album the engine writes for the same values when called directly.
  std::map<std::string, std::string> LibraryAlbum(const std::string& title, const std::string& author,
                                                  const std::vector<std::string>& pictures) {
    // The folder lies beside album, not in it, so neither album turns up in the other's files. A
    // second call in one test would write into the same folder.
    const std::string folder = Temp.MakeFolder("library");
    TStringList buffer;
    // The picture paths are relative to the test's folder, so the engine needs the same current
    // folder as the tool gets from Run.
    TCurrentDirectory inside(Temp.Path());
    CreateAlbum({folder, title, author, pictures, Program}, buffer);
    return FilesIn(folder);
  }

  // The members below are built from the ones above them: the program folder from Temp, Program
  // and Tool from the program folder. Reordering them would use a member before it is made.
  TTempFolder Temp;
  const TProgramFolder ProgramFolder{Temp};
  // File names are appended to it directly, as in Program + "left.bmp", so it has to end in a
  // slash.
  const std::string Program = ProgramFolder.Path();
  const TProcessRunner Tool{ProgramFolder.Install(VELUMBRA_ALBUM_EXE)};
  // The paths Temp.Write gave for the two pictures, for tests that read them back or run outside
  // the test's folder.
  std::string A, B;
};

// Usage errors are compared with this text whole, and the help has to begin with it, so a new
// option must be added here as well.
const std::string UsageLine =
    "Usage: velumbra-album --output FOLDER [--title TEXT] [--author TEXT] [--from LIST] [--null]\n"
    "                      [--index [--thumb-size N]] [--max-size N [--quality Q] [--keep-metadata]]\n"
    "                      [--theme classic|modern] [--sort none|name|date] [--jobs N] [--strict]\n"
    "                      [--dry-run] [--clean] [--adopt] [--verbose] { [--] PICTURE... | --tree SOURCE }\n";
const std::string TryHelp = "Try \"velumbra-album --help\" for more information.\n";

// The same arguments with one option before them.
std::vector<std::string> OptionFirst(const std::string& option, std::vector<std::string> args) {
  // The vector comes by value, so the caller's list stays as it was and can serve for the real run
  // after the dry one.
  args.insert(args.begin(), option);
  return args;
}

TEST_F(VelumbraAlbum, HelpGoesToStandardOutput) {
  const TProcessResult run = Run({"--help"});
  EXPECT_EQ(run.ExitCode, 0);
  // Just the start is compared; the help goes on with a description of the options.
  EXPECT_EQ(run.Out.substr(0, UsageLine.size()), UsageLine);
  EXPECT_NE(run.Out.find("--from LIST"), std::string::npos);
  EXPECT_EQ(run.Err, "");
}

TEST_F(VelumbraAlbum, UsageErrorsExitWithTwo) {
  // Numbers are tried just outside their range: 31 where 32 is the least, 101 where 100 is the
  // most, 0 where 1 is. An option counts as repeated even when its two spellings differ, as with
  // --jobs 2 and --jobs=2, and shortened names such as --out are refused, not completed.
  const struct {
    const char* What;
    std::vector<std::string> Args;
    // The part of the message between the program's name and the usage text.
    const char* Problem;
  } cases[] = {
      {"no arguments", {}, "the album folder is missing (--output FOLDER)"},
      {"no album folder", {"--title", "T", "pics/a.jpg"}, "the album folder is missing (--output FOLDER)"},
      {"a value missing at the end", {"--output"}, "option --output needs a value."},
      {"an empty value", {"--output="}, "option --output needs a value."},
      {"an empty value apart", {"--output", "", "pics/a.jpg"}, "option --output needs a value."},
      {"a list missing at the end", {"--output", "album", "--from"}, "option --from needs a value."},
      {"an unknown long option", {"--output", "album", "--bogus"}, "unknown option --bogus."},
      {"an unknown short option", {"--output", "album", "-x", "pics/a.jpg"}, "unknown option -x."},
      {"a value for --help", {"--output", "album", "--help=1"}, "unknown option --help=1."},
      {"an option cut short", {"--out", "album"}, "unknown option --out."},
      {"an option cut short at the end", {"--output", "album", "--ti"}, "unknown option --ti."},
      {"a flag cut short", {"--output", "album", "--verb"}, "unknown option --verb."},
      {"-0 joined with a letter", {"--output", "album", "-0v"}, "unknown option -0v."},
      {"a value for --null", {"--output", "album", "--null=1"}, "unknown option --null=1."},
      {"a terminal control sequence is shown escaped",
       {"--output", "album", "--bo\033[2Jgus"},
       "unknown option --bo\\033[2Jgus."},
      {"an option twice", {"--output", "album", "--output", "album"}, "option --output is given more than once."},
      {"an option twice among the pictures",
       {"--output", "album", "pics/a.jpg", "--jobs", "2", "pics/a.jpg", "--jobs=2"},
       "option --jobs is given more than once."},
      {"a thumbnail size too small",
       {"--output", "album", "--index", "--thumb-size", "31"},
       "option --thumb-size takes a whole number from 32 to 1024, not 31."},
      {"a web copy size that is no number",
       {"--output", "album", "--max-size=2k"},
       "option --max-size takes a whole number from 32 to 65500, not 2k."},
      {"a quality beyond 100",
       {"--output", "album", "--max-size", "800", "--quality", "101"},
       "option --quality takes a whole number from 1 to 100, not 101."},
      {"a thumbnail size without an index",
       {"--output", "album", "--thumb-size", "100"},
       "option --thumb-size works only with --index."},
      {"a quality without web copies",
       {"--output", "album", "--quality", "90"},
       "option --quality works only with --max-size."},
      {"no jobs at all",
       {"--output", "album", "--jobs", "0"},
       "option --jobs takes a whole number from 1 to 1024, not 0."},
      {"metadata kept without web copies",
       {"--output", "album", "--keep-metadata"},
       "option --keep-metadata works only with --max-size."},
      {"an unknown theme",
       {"--output", "album", "--theme", "retro"},
       "option --theme takes classic or modern, not \"retro\"."},
      {"a quality in the modern album without web copies",
       {"--output", "album", "--theme", "modern", "--quality", "90"},
       "option --quality works only with --max-size."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TProcessResult run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, 2);
    // Comparing the whole output also shows that one problem is reported and no second one follows
    // it.
    EXPECT_EQ(run.Err, std::string("velumbra-album: ") + c.Problem + "\n" + UsageLine + TryHelp);
    EXPECT_EQ(run.Out, "");
  }
  // The cases share one album folder without clearing it, since a usage error has to be found
  // before anything is written; one look at the end covers them together.
  EXPECT_TRUE(FilesIn(Temp / "album").empty());
}

// The command line mixes the ways to write an option: a value apart, a value after =, options
// between pictures, and -- before the last picture. The title holds UTF-8 and characters that HTML
// has to escape.
TEST_F(VelumbraAlbum, WritesTheSameAlbumAsTheEngine) {
  const TProcessResult run =
      Run({"--title", "Caf\xc3\xa9 & <co>", "--output", "album", "pics/a.jpg", "--author=Ann", "--", "pics/b c#.jpg"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");
  const auto album = FilesIn(Temp / "album");
  EXPECT_EQ(album, LibraryAlbum("Caf\xc3\xa9 & <co>", "Ann", {"pics/a.jpg", "pics/b c#.jpg"}));
  // The comparison above would pass if tool and engine went wrong in the same way, so some files
  // are also checked against their sources and against fixed text.
  EXPECT_EQ(album.at("left.bmp"), TTempFolder::Read(Program + "left.bmp"));
  EXPECT_EQ(album.at("b c#.jpg"), TTempFolder::Read(B));
  EXPECT_NE(album.at("page0.html").find("<IMG SRC=\"a.jpg\""), std::string::npos);
  // The space becomes %20 and the # becomes %23; a bare # would start a fragment and cut the file
  // name short at "b c".
  EXPECT_NE(album.at("page1.html").find("<IMG SRC=\"b%20c%23.jpg\""), std::string::npos);
}

// Options stand anywhere among the pictures, also with POSIXLY_CORRECT set;
// "-" alone, and any argument after "--", is a picture.
TEST_F(VelumbraAlbum, OptionsAmongThePictures) {
  Temp.Write("-", "dash");
  // This name begins like a short option, so it can be given as a picture after -- but not before
  // it.
  Temp.Write("-lead.jpg", "lead");
  // One expected album serves both environments, as the setting must make no difference.
  const auto expected = LibraryAlbum("T", "A", {"pics/a.jpg", "-", "-lead.jpg"});
  // Under POSIXLY_CORRECT, getopt stops reading options at the first argument that is none. Here
  // that is pics/a.jpg, the very first one, so --output and the rest would be taken for pictures.
  for (const char* environment : {"LANG=C", "POSIXLY_CORRECT=1"}) {
    SCOPED_TRACE(environment);
    // The second round must not find the first one's files, or it could pass without writing its
    // own.
    std::filesystem::remove_all(Temp / "album");
    Temp.MakeFolder("album");
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    setup.Environment = {environment};
    const TProcessResult run =
        Tool.Run({"pics/a.jpg", "--output", "album", "-", "--title=T", "--author", "A", "--", "-lead.jpg"}, setup);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(FilesIn(Temp / "album"), expected);
  }
}

TEST_F(VelumbraAlbum, PicturesFromListsFollowTheArguments) {
  const std::string c = Temp.Write("pics/c.jpg", "c");
  // The list has Windows line ends and an empty line: the carriage return must not become part of
  // a name, and the empty line must not become a picture.
  Temp.Write("list.txt", "pics/b c#.jpg\r\n\r\n" + c + "\r\n");
  const TProcessResult run =
      Run({"--output", "album", "--from", "-", "--from", "list.txt", "pics/a.jpg"}, "pics/c.jpg\n");
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // The argument comes first although it stands last on the command line; then follow the lists in
  // the order of their --from options, standard input before list.txt. The file c.jpg is named
  // twice, by a relative path and by the path in c.
  EXPECT_EQ(FilesIn(Temp / "album"), LibraryAlbum("", "", {"pics/a.jpg", "pics/c.jpg", "pics/b c#.jpg", c}));
}

// Every failure names its file and gives the system's reason; what was
// written before a failure stays, and a file not the album's at a page name
// stops the run before anything is written.
TEST_F(VelumbraAlbum, AlbumErrorsExitWithOneAndSayWhy) {
  // The file lies outside the album folder, so it outlives the clearing between cases and can be
  // checked after the loop.
  Temp.Write("a-file", "not a folder");
  // Opening /proc/self/mem works, but reading it from address 0 fails with an input/output error.
  // That gives a read failure after a successful open, even when the tests run as root.
  const struct {
    const char* What;
    // Prepares the album folder for its case; it is called after the folder is remade, or its file
    // would be removed again.
    std::function<void()> Plant;
    std::vector<std::string> Args;
    std::string Message;
    // The names expected in the album folder afterwards, in alphabetical order, because they are
    // compared with the keys of a map.
    std::vector<std::string> Written;
  } cases[] = {
      {"a missing picture",
       [] {},
       {"--output", "album", "pics/a.jpg", "pics/missing.jpg"},
       "copying pics/missing.jpg to album/missing.jpg: Cannot open file pics/missing.jpg: No such file or directory.",
       {"a.jpg", "left.bmp", "right.bmp"}},
      {"a missing album folder",
       [] {},
       {"--output", "nowhere", "pics/a.jpg"},
       "the album folder nowhere does not exist.",
       {}},
      {"an album folder that is a file",
       [] {},
       {"--output", "a-file", "pics/a.jpg"},
       "the album folder a-file is not a folder.",
       {}},
      {"a missing list",
       [] {},
       {"--output", "album", "--from", "nolist.txt"},
       "reading nolist.txt: Cannot open file \"" + Temp / "nolist.txt" + "\". No such file or directory.",
       {}},
      {"a picture the system cannot read",
       [] {},
       {"--output", "album", "/proc/self/mem"},
       "copying /proc/self/mem to album/mem: Stream read error: Input/output error.",
       {"left.bmp", "right.bmp"}},
      {"a list the system cannot read",
       [] {},
       {"--output", "album", "--from", "/proc/self/mem"},
       "reading /proc/self/mem: Stream read error: Input/output error.",
       {}},
      {"a page of the user's",
       [&] {
         // The picture is given twice, which makes page0.html and page1.html, so the user's file
         // stands in the way of the second page. That page0.html is missing from the expected
         // names shows the check comes before the first write.
         Temp.Write("album/page1.html", "old");
         chmod((Temp / "album/page1.html").c_str(), 0444);
       },
       {"--output", "album/", "pics/a.jpg", "pics/a.jpg"},
       NotTheAlbums(Temp / "album/page1.html") + ".",
       {"page1.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::filesystem::remove_all(Temp / "album");
    Temp.MakeFolder("album");
    c.Plant();
    const TProcessResult run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "velumbra-album: " + c.Message + "\n");
    EXPECT_EQ(run.Out, "");
    std::vector<std::string> written;
    // With a missing picture the list is a.jpg and the arrows: the copy made before the failure
    // stays, and no page has been written yet.
    for (const auto& [name, bytes] : FilesIn(Temp / "album")) written.push_back(name);
    EXPECT_EQ(written, c.Written);
  }
  // The case with the user's page is the last one, so its album folder is still there to look at.
  // Put another case after it and this file is gone.
  EXPECT_EQ(TTempFolder::Read(Temp / "album/page1.html"), "old");
  EXPECT_EQ(TTempFolder::Read(Temp / "a-file"), "not a folder");
}

// With --strict, a photo the thumbnailer finds damaged fails the run, naming
// it and saying what is wrong; nothing stands half made, and no index claims
// the album complete.
TEST_F(VelumbraAlbum, ADamagedPhotoFailsItsThumbnailOrWebCopyNamingIt) {
  const std::string photo = MakeJpeg(Quadrants(400, 300, Red, Green, Blue, Yellow));
  // Half the file keeps the headers, so it is recognised as a JPEG and the damage shows up while
  // its pixels are decoded.
  Temp.Write("pics/bad.jpg", photo.substr(0, photo.size() / 2));
  const struct {
    const char* What;
    std::vector<std::string> Options;
    // What the run was doing, which the message puts before the reason.
    std::string Doing;
  } cases[] = {
      {"a thumbnail", {"--index"}, "making a thumbnail of pics/bad.jpg as album/thumbs/bad.jpg.jpg"},
      {"a web copy", {"--max-size", "100"}, "making a web copy of pics/bad.jpg as album/bad.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::filesystem::remove_all(Temp / "album");
    Temp.MakeFolder("album");
    std::vector<std::string> args{"--output", "album"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    // pics/a.jpg, which is no picture, draws its warning first; --strict does not stop at it, so
    // the run goes on to the damaged photo.
    args.insert(args.end(), {"--strict", "pics/a.jpg", "pics/bad.jpg"});
    const TProcessResult run = Run(args);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, NotAPictureWarning + "velumbra-album: " + c.Doing +
                           ": JPEG picture is damaged: Corrupt JPEG data: premature end of data segment.\n");
    // Pages and index are written after the pictures, so a run that fails at a picture leaves
    // neither.
    EXPECT_FALSE(TTempFolder::Exists(Temp / "album/index.html"));
    EXPECT_FALSE(TTempFolder::Exists(Temp / "album/page0.html"));
    EXPECT_FALSE(TTempFolder::Exists(Temp / "album/thumbs/bad.jpg.jpg"));
    // With --index alone the photo is to go in as a plain copy, which may stand by the time its
    // thumbnail fails. So its absence is asked for just where it was to be a web copy.
    if (c.Options[0] == "--max-size") {
      EXPECT_FALSE(TTempFolder::Exists(Temp / "album/bad.jpg"));
    }
    // The walk is recursive because thumbnails are made in the folder thumbs.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Temp / "album"))
      EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
  }
}

// Without --strict, a photo cut short gets its thumbnail and web copy from
// what decodes, and one that does not decode at all goes in as it is, with
// its name for a tile; each is told, listed again at the end, and the album
// is written whole.
TEST_F(VelumbraAlbum, DamagedPhotosAreToldAndTheAlbumIsWritten) {
  const std::string photo = MakeJpeg(Quadrants(400, 300, Red, Green, Blue, Yellow));
  Temp.Write("pics/cut.jpg", photo.substr(0, photo.size() / 2));
  // The first three bytes of a JPEG are FF D8 FF, which is enough to be recognised by. The first
  // x, 0x78, then stands where the type of the marker belongs, hence the marker type in the
  // message.
  const std::string broken = photo.substr(0, 3) + std::string(300, 'x');
  Temp.Write("pics/broken.jpg", broken);
  const TProcessResult run =
      Run({"--output", "album", "--index", "--max-size", "100", "pics/a.jpg", "pics/cut.jpg", "pics/broken.jpg"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // Warnings come in the order of the pictures, and the closing list counts the two damaged photos
  // but not a.jpg, which was told as no picture at all.
  EXPECT_EQ(run.Err,
            NotAPictureWarning +
                "velumbra-album: warning: pics/cut.jpg: JPEG picture is damaged: Corrupt JPEG data: premature end of "
                "data segment; it is shown as far as it can be read.\n"
                "velumbra-album: warning: pics/broken.jpg: JPEG picture is damaged: Unsupported marker type 0x78; it "
                "is copied as it is, without a thumbnail.\n"
                "velumbra-album: 2 damaged pictures (--strict stops at them):\n"
                "  pics/cut.jpg\n"
                "  pics/broken.jpg\n");
  // The bytes that could not be decoded are copied unchanged, and no thumbnail file is left for
  // them.
  EXPECT_EQ(TTempFolder::Read(Temp / "album/broken.jpg"), broken);
  EXPECT_FALSE(TTempFolder::Exists(Temp / "album/thumbs/broken.jpg.jpg"));
  for (const char* made : {"album/cut.jpg", "album/thumbs/cut.jpg.jpg"}) {
    SCOPED_TRACE(made);
    const TReadBack copy = ReadBackJpeg(TTempFolder::Read(Temp / made));
    // A copy that does not decode has no pixel to look at, so the test stops here before it asks
    // for one.
    ASSERT_GT(copy.Pixels.Width, 0);
    // The pixel lies in the red quadrant at the top left, a part that the first half of the file
    // still holds. The margin of 40 allows for JPEG loss.
    EXPECT_TRUE(Near(PixelAt(copy.Pixels, 1, 1), Red, 40)) << Describe(PixelAt(copy.Pixels, 1, 1));
  }
  const std::string index = TTempFolder::Read(Temp / "album/index.html");
  // The third picture has page2.html, as pages count from 0; its link holds the file name where a
  // thumbnail would be.
  EXPECT_NE(index.find("<a href=\"page2.html\">broken.jpg</a>"), std::string::npos) << index;
  EXPECT_TRUE(TTempFolder::Exists(Temp / "album/page2.html"));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Temp / "album"))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

TEST_F(VelumbraAlbum, ArrowsComeFromTheProgramFolder) {
  // A decoy in the current folder: a program that looked for its arrows there would find this file
  // and succeed.
  Temp.Write("right.bmp", "not this one");
  // The program folder belongs to this test, so removing an arrow from it disturbs no other test.
  std::filesystem::remove(Program + "right.bmp");
  // No picture is given, as the arrows are copied even into an album without pictures.
  const TProcessResult run = Run({"--output", "album"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velumbra-album: copying " + Program + "right.bmp to album/right.bmp: Cannot open file " +
                         Program + "right.bmp: No such file or directory.\n");
}

TEST_F(VelumbraAlbum, ProgressOnlyOnATerminal) {
  const TProcessResult terminal = RunOnTerminal({"--output", "album", "pics/a.jpg", "pics/b c#.jpg"});
  // Both outputs go to the one terminal, so progress and summary arrive mixed in Out.
  const std::string& shown = terminal.Out;
  EXPECT_EQ(terminal.ExitCode, 0);
  EXPECT_NE(shown.find("Copying pictures: 2 of 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Writing pages: 2 of 2"), std::string::npos) << shown;
  // The terminal turns a line feed into a carriage return and a line feed, so text compared with
  // its output ends in \r\n.
  const std::string summary = "Album written to album: 2 pictures copied, 2 pages\r\n";
  // With less output than the summary, the subtraction below would wrap around and substr would
  // throw, so the test stops here instead.
  ASSERT_GE(shown.size(), summary.size());
  EXPECT_EQ(shown.substr(shown.size() - summary.size()), summary);
  // The same tool with its outputs captured, not on a terminal, shows no progress.
  EXPECT_EQ(Run({"--output", "album", "pics/a.jpg"}).Err, "");
}

TEST_F(VelumbraAlbum, ErrorAfterProgressStandsOnItsOwnLine) {
  const TProcessResult terminal = RunOnTerminal({"--output", "album", "pics/a.jpg", "pics/missing.jpg"});
  const std::string& shown = terminal.Out;
  EXPECT_EQ(terminal.ExitCode, 1);
  // The progress line stops at 1 of 2, as the second picture is missing. The line break after it
  // is what is tested: without it the message would run on from the counter.
  EXPECT_NE(shown.find("Copying pictures: 1 of 2\r\nvelumbra-album: copying pics/missing.jpg to album/missing.jpg: "
                       "Cannot open file pics/missing.jpg: No such file or directory.\r\n"),
            std::string::npos)
      << shown;
}

// A list from `find -print0` holds names with any byte but NUL, line breaks
// included; read as lines it would join names, so it is refused.
TEST_F(VelumbraAlbum, NulSeparatedLists) {
  const std::string odd = Temp.Write("pics/two\nlines.jpg", "odd name");
  // The NUL bytes are made as strings of length 1, because a NUL inside a plain literal would end
  // the text there when it is turned into a string.
  Temp.Write("nul.list", "pics/a.jpg" + std::string(1, '\0') + "pics/two\nlines.jpg" + std::string(1, '\0'));

  // Without --null the NUL byte is taken as a wrong choice of options, so the exit code is 2 and
  // the usage text follows.
  const TProcessResult lines = Run({"--output", "album", "--from", "nul.list"});
  EXPECT_EQ(lines.ExitCode, 2);
  EXPECT_EQ(lines.Err,
            "velumbra-album: nul.list holds a NUL byte; read NUL-separated lists with --null.\n" + UsageLine + TryHelp);
  EXPECT_TRUE(FilesIn(Temp / "album").empty());

  // The short form -0 is used here, with the list on standard input, so the NUL bytes have to get
  // through that way too.
  const TProcessResult nul = Run({"--output", "album", "-0", "--from", "-"}, TTempFolder::Read(Temp / "nul.list"));
  EXPECT_EQ(nul.ExitCode, 0) << nul.Err;
  // The expected album is given the picture by another path than the list holds; the files come
  // out the same.
  EXPECT_EQ(FilesIn(Temp / "album"), LibraryAlbum("", "", {"pics/a.jpg", odd}));
}

// Names reach the terminal as text it shows, never as commands: C0 and C1
// controls and bytes that are not UTF-8 are escaped, UTF-8 letters are not.
TEST_F(VelumbraAlbum, ControlCharactersInNamesAreEscaped) {
  // The second name is split into two literals because \x9B would otherwise take the 2 after it as
  // a further hex digit. C2 9B is UTF-8 for a C1 control, E9 alone is a Latin-1 letter and not
  // UTF-8, and C0 AF is an overlong form of the slash. A backslash in a name is doubled, so it
  // cannot be mistaken for an escape.
  const struct {
    std::string Name, Shown;
  } cases[] = {
      {"\033]0;owned\a\\.jpg", "\\033]0;owned\\a\\\\.jpg"},
      {"csi\xC2\x9B"
       "2J.jpg",
       "csi\\302\\2332J.jpg"},
      {"latin1 caf\xE9.jpg", "latin1 caf\\351.jpg"},
      {"overlong \xC0\xAF.jpg", "overlong \\300\\257.jpg"},
      {"caf\xC3\xA9 \xE2\x80\x94 ok.jpg", "caf\xC3\xA9 \xE2\x80\x94 ok.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    // The pictures are not created: the failure is what brings the name to standard error, three
    // times in one message, and each place has to be escaped.
    const TProcessResult run = Run({"--output", "album", "pics/" + c.Name});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "velumbra-album: copying pics/" + c.Shown + " to album/" + c.Shown + ": Cannot open file pics/" +
                           c.Shown + ": No such file or directory.\n");
  }
}

// One run at a time per folder: a second one is refused at once.
TEST_F(VelumbraAlbum, FolderLockedByAnotherRun) {
  // An flock lock belongs to the open file it was taken on, so the tool, which opens the folder
  // for itself, meets it as another run's lock.
  const int folder = open((Temp / "album").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  const TProcessResult run = Run({"--output", "album", "pics/a.jpg"});
  // Closing the descriptor gives the lock back, which the last run of this test depends on.
  close(folder);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velumbra-album: Another album is being written in " + Temp / "album" + ".\n");
  EXPECT_TRUE(FilesIn(Temp / "album").empty());
  // Once the lock is free, the same command works: the refused run has left nothing behind that
  // blocks the folder.
  EXPECT_EQ(Run({"--output", "album", "pics/a.jpg"}).ExitCode, 0);
}

// With the current folder deleted, a relative album folder names nothing; it
// is never taken from the root.
TEST_F(VelumbraAlbum, RelativeFolderInADeletedCurrentFolder) {
  const std::string gone = Temp.MakeFolder("gone");
  TProcessSetup removed;
  removed.Folder = gone;
  removed.FolderGone = true;
  // The picture is given by the path in A, so the relative album folder is what the run fails on.
  const TProcessResult run = Tool.Run({"--output", "album", A}, removed);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velumbra-album: the album folder album does not exist.\n");
  // A path pieced together from an empty current folder would be /album.
  EXPECT_FALSE(TTempFolder::Exists("/album"));
}

TEST_F(VelumbraAlbum, OutputThatCannotBeWrittenIsAFailure) {
  // Writing to /dev/full fails with "No space left on device", which stands in for a full disk.
  const TProcessResult help = Run({"--help"}, "", "/dev/full");
  EXPECT_EQ(help.ExitCode, 1);
  EXPECT_EQ(help.Err, "velumbra-album: write error: No space left on device.\n");
  // Without --verbose this run prints nothing to standard output, so there would be no failed
  // write to report.
  const TProcessResult listing = Run({"--output", "album", "--verbose", "pics/a.jpg"}, "", "/dev/full");
  EXPECT_EQ(listing.ExitCode, 1);
  EXPECT_EQ(Run({"--version"}).Out, "velumbra-album " VELUMBRA_VERSION "\n");
}

// The dry run lists what the real run then does, and writes nothing.
TEST_F(VelumbraAlbum, DryRunListsThePlan) {
  Temp.MakeFolder("other");
  Temp.Write("other/a.jpg", "another a");
  // The tool has no record of writing this file, so it counts as the user's and its name is taken:
  // pics/a.jpg becomes a (2).jpg and other/a.jpg becomes a (3).jpg.
  Temp.Write("album/a.jpg", "the user's own a");
  // The last argument repeats the first: it gets a page of its own but no second copy, so three
  // pages stand beside two copies.
  const std::vector<std::string> args = {"--output", "album", "pics/a.jpg", "other/a.jpg", "pics/a.jpg"};
  const auto dryArgs = OptionFirst("--dry-run", args);
  const TProcessResult dry = Run(dryArgs);
  EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
  EXPECT_EQ(dry.Out, "create left.bmp from " + Program + "left.bmp\n" + "create right.bmp from " + Program +
                         "right.bmp\n"
                         "create a (2).jpg from pics/a.jpg\n"
                         "create a (3).jpg from other/a.jpg\n"
                         "skip a (2).jpg from pics/a.jpg (listed before)\n"
                         "create page0.html\n"
                         "create page1.html\n"
                         "create page2.html\n");
  // The user's file is the one thing in the folder, with its old bytes: the dry run has written
  // neither arrows, copies nor pages.
  EXPECT_EQ(FilesIn(Temp / "album"), (std::map<std::string, std::string>{{"a.jpg", "the user's own a"}}));
  EXPECT_EQ(dry.Err,
            "velumbra-album: album/a.jpg was not written by this album and stays; pics/a.jpg goes in as album/a "
            "(2).jpg.\n");
  const auto verbose = OptionFirst("--verbose", args);
  // The real run starts from the same folder as the dry one, so its listing has to match line for
  // line.
  EXPECT_EQ(Run(verbose).Out, dry.Out);
  // This dry run has to come after the real one: it now finds the files recorded and unchanged, so
  // what was created before is kept. The numbered names stay with their pictures and are not
  // counted up again.
  EXPECT_EQ(Run(dryArgs).Out, "keep left.bmp from " + Program + "left.bmp (unchanged since it was copied)\n" +
                                  "keep right.bmp from " + Program +
                                  "right.bmp (unchanged since it was copied)\n"
                                  "keep a (2).jpg from pics/a.jpg (unchanged since it was copied)\n"
                                  "keep a (3).jpg from other/a.jpg (unchanged since it was copied)\n"
                                  "skip a (2).jpg from pics/a.jpg (listed before)\n"
                                  "keep page0.html (unchanged)\n"
                                  "keep page1.html (unchanged)\n"
                                  "keep page2.html (unchanged)\n");
}

// The web's files in the listing: web copies, the thumbnail folder, each
// thumbnail and the index, in the order of the run; a photo that lies in the
// album folder keeps its place, and its web copy goes in beside it, told.
TEST_F(VelumbraAlbum, DryRunListsTheIndexAndTheWebCopies) {
  // The photo is 400 pixels wide, more than the 200 asked for, so it needs a web copy; lying in
  // the album folder itself, it must not be overwritten by that copy.
  Temp.Write("album/p.jpg", MakeJpeg(Quadrants(400, 300, Red, Green, Blue, Yellow)));
  const std::vector<std::string> args = {"--output", "album",       "--index",   "--max-size",
                                         "200",      "album/p.jpg", "pics/a.jpg"};
  const auto dryArgs = OptionFirst("--dry-run", args);
  const TProcessResult dry = Run(dryArgs);
  EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
  // pics/a.jpg has a copy and a page but no line for a thumbnail, since it is no picture. The
  // thumbnail is named after the web copy, p (2).jpg, with .jpg added.
  EXPECT_EQ(dry.Out, "create left.bmp from " + Program + "left.bmp\n" + "create right.bmp from " + Program +
                         "right.bmp\n"
                         "create p (2).jpg from album/p.jpg (web copy)\n"
                         "create a.jpg from pics/a.jpg\n"
                         "create thumbs\n"
                         "create thumbs/p (2).jpg.jpg from album/p.jpg\n"
                         "create page0.html\n"
                         "create page1.html\n"
                         "create index.html\n");
  EXPECT_EQ(dry.Err,
            "velumbra-album: album/p.jpg was not written by this album and stays; the web copy of album/p.jpg goes in "
            "as album/p (2).jpg.\n" +
                NotAPictureWarning);
  const auto verbose = OptionFirst("--verbose", args);
  const TProcessResult real = Run(verbose);
  EXPECT_EQ(real.ExitCode, 0) << real.Err;
  EXPECT_EQ(real.Out, dry.Out);
  // The dry run has to give the same notices as the real one too, and in the same order.
  EXPECT_EQ(real.Err, dry.Err);
}

TEST_F(VelumbraAlbum, CleanRemovesStalePagesAndListsStaleCopies) {
  // This run writes page1.html and the copy of the second picture, which the next run no longer
  // needs.
  ASSERT_EQ(Run({"--output", "album", "pics/a.jpg", "pics/b c#.jpg"}).ExitCode, 0);
  const TProcessResult run = Run({"--output", "album", "--clean", "pics/a.jpg"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err, "velumbra-album: no page shows album/b c#.jpg any more; it is left in place.\n");
  // What is expected is the album of one picture plus the leftover copy. page1.html is in neither,
  // so the comparison fails if --clean leaves it.
  auto expected = LibraryAlbum("", "", {"pics/a.jpg"});
  expected["b c#.jpg"] = TTempFolder::Read(B);
  EXPECT_EQ(FilesIn(Temp / "album"), expected);
}

// The most files at once that --help allows.
std::string MostJobs(const std::string& help) {
  // The line break and the two spaces find the option's own entry; the usage text above it has
  // --jobs N in brackets.
  const std::size_t jobs = help.find("\n  --jobs N");
  const std::size_t range = help.find("1 to ", jobs);
  // If the entry is missing, the search for the range starts at npos and finds nothing either. The
  // text returned is no number, so the caller's check shows what went wrong.
  if (jobs == std::string::npos || range == std::string::npos) return "<no --jobs in the help>";
  // Skips the five characters of "1 to ", so that "1 to 1024" gives "1024". Should the digits run
  // to the end of the help, the length comes out too large and substr stops at the end.
  const std::size_t from = range + 5;
  return help.substr(from, help.find_first_not_of("0123456789", from) - from);
}

// The files of an album written with an index, its thumbnails as "thumbs/NAME".
std::map<std::string, std::string> FilesWithThumbnails(const std::string& folder) {
  auto files = FilesIn(folder + "/thumbs");
  std::map<std::string, std::string> all;
  // The prefix keeps a thumbnail apart from a file of the same name in the album folder.
  for (auto& [name, bytes] : files) all["thumbs/" + name] = std::move(bytes);
  // With an error code given, a folder that is missing makes an empty loop instead of throwing,
  // and the test then fails on the comparison.
  std::error_code missing;
  // The check for regular files passes over the folder thumbs, whose files are already in the map.
  // The tool's record is left out by its name.
  for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
    if (entry.is_regular_file() && entry.path().filename() != RecordFileName)
      all[entry.path().filename().string()] = TTempFolder::Read(entry.path().string());
  return all;
}

// Many workers keep many files open: a run makes as many files ahead, on as
// many workers, as the open files left to it can hold, whatever --jobs asks,
// and every file comes out all the same. The limit is the hard one too, so
// that the program cannot raise it. The second run replaces every file, the
// way a file in flight holds the most descriptors.
TEST_F(VelumbraAlbum, AnyNumberOfJobsFitsTheLimitOnOpenFiles) {
  const std::string most = MostJobs(Run({"--help"}).Out);
  // The number from the help is pinned to the limit the usage error for --jobs names, so the two
  // cannot drift apart unseen.
  ASSERT_EQ(most, "1024");
  const std::string jpeg = MakeJpeg(Quadrants(16, 12, Red, Green, Blue, Yellow));
  std::vector<std::string> pictures;
  // The pictures share their bytes but not their names; 300 of them are far more than the lower
  // limit of 64 open files.
  for (int i = 0; i < 300; ++i) pictures.push_back(Temp.Write("pics/p" + std::to_string(i) + ".jpg", jpeg));
  std::vector<std::string> args{"--output", "album", "--index", "--jobs", most};
  args.insert(args.end(), pictures.begin(), pictures.end());
  TStringList buffer;
  TAlbumRun withIndex;
  withIndex.Web.Index = true;
  // The engine writes the expected album here in the test process, which the lowered limit does
  // not touch, as that is set for the tool alone.
  CreateAlbum({Temp.MakeFolder("library"), "", "", pictures, Program}, buffer, nullptr, withIndex);
  const auto expected = FilesWithThumbnails(Temp / "library");
  ASSERT_EQ(expected.size(), 2 + 300 * 3 + 1u);  // the arrows, the copies, pages and thumbnails, the index
  // Even the higher limit is too low for 1024 workers that hold a file each, since the process has
  // other files open too.
  for (const rlim_t limit : {1024, 64}) {
    SCOPED_TRACE("open files " + std::to_string(limit));
    std::filesystem::remove_all(Temp / "album");
    Temp.MakeFolder("album");
    // The second round runs over the first one's album, so the folder is cleared outside this loop
    // and not in it.
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run == 0 ? "a new album" : "every file replaced");
      // In the first round there is no copy yet: stat fails and the inode stays 0, which differs
      // from that of the new file.
      struct stat first {};
      stat((Temp / "album/p0.jpg").c_str(), &first);
      TProcessSetup setup;
      setup.Folder = Temp.Path();
      setup.OpenFiles = limit;
      const TProcessResult written = Tool.Run(args, setup);
      EXPECT_EQ(written.ExitCode, 0) << written.Err;
      EXPECT_EQ(written.Err, "");
      EXPECT_EQ(FilesWithThumbnails(Temp / "album"), expected);
      struct stat copy {};
      stat((Temp / "album/p0.jpg").c_str(), &copy);
      // Another inode means that a new file took the old one's place; a copy that was kept or
      // written over would have the same one.
      EXPECT_NE(copy.st_ino, first.st_ino);
      for (const std::string& picture : pictures) {
        // Moves the picture's modification time, to 1000000000 seconds after the first round and
        // 1000000001 after the second, and leaves its access time alone. The next run then finds
        // sources that changed since they were copied and cannot keep the old copies.
        const timespec later[2] = {{0, UTIME_OMIT}, {1000000000 + run, 0}};
        utimensat(AT_FDCWD, picture.c_str(), later, 0);
      }
    }
  }
}

}  // namespace

// The pictures of today's phones and scanners, made by their own encoders: in
// an album for the web a HEIC or TIFF picture goes in as a JPEG web copy
// named with .jpg (numbered like any name when taken), a large WebP as one
// too; a classic index says which pages only Safari shows; a file that is no
// picture is told and copied as it is.
TEST_F(VelumbraAlbum, PicturesBrowsersCannotShowBecomeJpegWebCopiesInAnAlbumForTheWeb) {
  // At 300 by 200 pixels the source is larger than the 200 asked for below, so the formats made
  // from it have to be scaled down.
  Temp.Write("pics/in.png", MakePng(Quadrants(300, 200, Red, Green, Blue, Yellow), 8));
  const std::string make =
      "cd '" + Temp.Path() +
      "/pics' && heif-enc -q 80 in.png -o IMG_1.HEIC >/dev/null && convert in.png tiff:scan.tif && "
      "cwebp -quiet in.png -o clip.webp";
  // The encoders heif-enc, convert and cwebp have to be installed; without them the test fails
  // here.
  ASSERT_EQ(std::system(make.c_str()), 0);
  const std::string heic = TTempFolder::Read(Temp / "pics/IMG_1.HEIC");
  // This picture takes the name IMG_1.jpg first, so the HEIC's web copy has to become IMG_1
  // (2).jpg. At 40 by 30 it is within the size and goes in as a plain copy.
  Temp.Write("pics/IMG_1.jpg", MakeJpeg(Quadrants(40, 30, Red, Green, Blue, Yellow)));
  const std::vector<std::string> pictures = {"pics/IMG_1.jpg", "pics/IMG_1.HEIC", "pics/scan.tif", "pics/clip.webp",
                                             "pics/a.jpg"};
  std::vector<std::string> args = {"--output", "album", "--verbose", "--max-size", "200"};
  args.insert(args.end(), pictures.begin(), pictures.end());
  const TProcessResult web = Run(args);
  EXPECT_EQ(web.ExitCode, 0) << web.Err;
  // With web copies made, HEIC and TIFF need no warning about browsers; what remains is the one
  // about a.jpg.
  EXPECT_EQ(web.Err, NotAPictureWarning);
  for (const char* line :
       {"create IMG_1.jpg from pics/IMG_1.jpg\n", "create IMG_1 (2).jpg from pics/IMG_1.HEIC (web copy)\n",
        "create scan.jpg from pics/scan.tif (web copy)\n", "create clip.jpg from pics/clip.webp (web copy)\n",
        "create a.jpg from pics/a.jpg\n"})
    EXPECT_NE(web.Out.find(line), std::string::npos) << line << web.Out;
  // The second picture is on page1.html; the space and the brackets of its numbered name are
  // encoded in the link.
  EXPECT_NE(TTempFolder::Read(Temp / "album/page1.html").find("SRC=\"IMG_1%20%282%29.jpg\""), std::string::npos);
  const TReadBack copy = ReadBackJpeg(TTempFolder::Read(Temp / "album/IMG_1 (2).jpg"));
  EXPECT_EQ(copy.Pixels.Width, 200);
  // The longer side becomes 200 and the other follows in proportion: 200 * 200 / 300 is 133.3,
  // which gives 133.
  EXPECT_EQ(copy.Pixels.Height, 133);
  EXPECT_TRUE(Near(PixelAt(copy.Pixels, 20, 20), Red, 24)) << Describe(PixelAt(copy.Pixels, 20, 20));
  // The web copy goes in instead of the HEIC, not beside it.
  EXPECT_FALSE(TTempFolder::Exists(Temp / "album/IMG_1.HEIC"));

  std::filesystem::remove_all(Temp / "album");
  Temp.MakeFolder("album");
  // Without --max-size the pictures go in under their own names, and HEIC and TIFF are warned
  // about. WebP is not.
  args = {"--output", "album", "--index"};
  args.insert(args.end(), pictures.begin(), pictures.end());
  const TProcessResult index = Run(args);
  EXPECT_EQ(index.ExitCode, 0) << index.Err;
  EXPECT_EQ(index.Err,
            "velumbra-album: warning: pics/IMG_1.HEIC is a HEIC or TIFF picture: browsers other than Safari will not "
            "show its page; --max-size makes a JPEG of it.\n"
            "velumbra-album: warning: pics/scan.tif is a HEIC or TIFF picture: browsers other than Safari will not "
            "show its page; --max-size makes a JPEG of it.\n" +
                NotAPictureWarning);
  // The copy is compared with the bytes read before the first run, so a change to either file
  // would show.
  EXPECT_EQ(TTempFolder::Read(Temp / "album/IMG_1.HEIC"), heic);
  // A thumbnail's name is the full file name with .jpg added, which keeps IMG_1.HEIC apart from
  // IMG_1.jpg. The width is 240 as no --thumb-size is given.
  for (const char* thumbnail : {"IMG_1.HEIC.jpg", "scan.tif.jpg", "clip.webp.jpg"})
    EXPECT_EQ(ReadBackJpeg(TTempFolder::Read(Temp / "album/thumbs/" + std::string(thumbnail))).Pixels.Width, 240)
        << thumbnail;
}
