// velumbra-album --sort and --tree, run as a user runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

// Each test gets a temporary folder with an empty album folder in it, and a program folder of its
// own that the tool is run from.
class TreeCommand : public ::testing::Test {
protected:
  void SetUp() override { Temp.MakeFolder("album"); }

  // The test's folder is the current one, so src and album in the arguments, and in the messages
  // compared, can stay relative.
  TProcessResult Run(const std::vector<std::string>& args) {
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    return Tool.Run(args, setup);
  }

  // The file is a real PNG, 8 by 8 pixels, and its folders are made first, so one call plants a
  // picture at any depth.
  void AddPicture(const std::string& path) {
    Temp.MakeFolder(std::filesystem::path(path).parent_path().string());
    Temp.Write(path, MakePng(Quadrants(8, 8, Red, Green, Blue, White), 8));
  }

  static bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  // Declaration order counts here: ProgramFolder is built from Temp, and Tool from ProgramFolder.
  TTempFolder Temp;
  const TProgramFolder ProgramFolder{Temp};
  const TProcessRunner Tool{ProgramFolder.Install(VELUMBRA_ALBUM_EXE)};
};

TEST(CommandLine, SortAndTreeAreRead) {
  EXPECT_EQ(ParseCommandLine({"--output", "a", "x.jpg"}).Sort, TPictureOrder::AsGiven);
  EXPECT_EQ(ParseCommandLine({"--output", "a", "--sort", "name", "x.jpg"}).Sort, TPictureOrder::Name);
  const TCommandLine tree = ParseCommandLine({"--output", "a", "--tree", "src"});
  EXPECT_EQ(tree.UsageError, "");
  EXPECT_EQ(tree.Tree, "src");
  // With no other option, --tree sorts by date and turns on the modern theme and the index; a flat
  // album keeps the order given.
  EXPECT_EQ(tree.Sort, TPictureOrder::Date);
  EXPECT_TRUE(tree.Web.Modern());
  EXPECT_TRUE(tree.Web.Index);
  // A sort order that is asked for wins over the date order --tree brings.
  EXPECT_EQ(ParseCommandLine({"--output", "a", "--tree", "src", "--sort=none"}).Sort, TPictureOrder::AsGiven);
}

TEST(CommandLine, SortAndTreeUsageErrors) {
  const struct {
    std::vector<std::string> Arguments;
    std::string Problem;
  } cases[] = {
      {{"--output", "a", "--sort", "size"}, "option --sort takes none, name or date, not \"size\"."},
      {{"--output", "a", "--tree", "src", "x.jpg"}, "--tree takes its pictures from its folder, not x.jpg"},
      {{"--output", "a", "--tree", "src", "--from", "list"},
       "--tree takes its pictures from its folder, not from --from"},
      {{"--output", "a", "--tree="}, "option --tree needs a value"},
      {{"--output", "a", "--tree", "s", "--tree", "t"}, "option --tree is given more than once"},
  };
  // The whole message is compared, down to whether it ends in a full stop.
  for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.Arguments).UsageError, c.Problem);
}

TEST_F(TreeCommand, SortsAFlatAlbumByName) {
  Temp.MakeFolder("pics");
  // img10 is given first and also comes first byte by byte, as 1 sorts before 2; img2 on page0
  // shows that numbers in names compare by value.
  Temp.Write("pics/img10.jpg", "ten");
  Temp.Write("pics/img2.jpg", "two");
  const TProcessResult run = Run({"--output", "album", "--sort", "name", "pics/img10.jpg", "pics/img2.jpg"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(Holds(TTempFolder::Read(Temp / "album/page0.html"), "<IMG SRC=\"img2.jpg\""));
  EXPECT_TRUE(Holds(TTempFolder::Read(Temp / "album/page1.html"), "<IMG SRC=\"img10.jpg\""));
}

TEST_F(TreeCommand, WritesTheTreeAndCountsTheSkippedFiles) {
  AddPicture("src/top.png");
  AddPicture("src/2026/Rome/a.png");
  Temp.Write("src/2026/Rome/notes.txt", "hello");
  const TProcessResult run = Run({"--output", "album", "--tree", "src", "--title", "Trips"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  // The three albums are src itself, 2026 and 2026/Rome: a folder with no picture of its own
  // counts too. notes.txt is the file skipped.
  EXPECT_EQ(run.Out, "Albums written to album: 3 albums, 2 pictures, 1 other files skipped\n");
  EXPECT_TRUE(Holds(TTempFolder::Read(Temp / "album/index.html"), "<h1>Trips</h1>"));
  // Rome lies two folders below the top, so its link home climbs two.
  EXPECT_TRUE(Holds(TTempFolder::Read(Temp / "album/2026/Rome/page0.html"), "<a href=\"../../index.html\">Home</a>"));
}

TEST_F(TreeCommand, ADryRunListsTheWholeTreeAndWritesNothing) {
  AddPicture("src/2026/Rome/a.png");
  const TProcessResult run = Run({"--output", "album", "--tree", "src", "--dry-run"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(Holds(run.Out, "album .: 0 pictures\n")) << run.Out;
  EXPECT_TRUE(Holds(run.Out, "album 2026/Rome: 1 pictures\nmaking the folder album/2026/Rome\n")) << run.Out;
  // is_empty counts subfolders and hidden files as well, so a folder made or a record written
  // would fail here.
  EXPECT_TRUE(std::filesystem::is_empty(Temp / "album"));
}

TEST_F(TreeCommand, CleanTellsTheAlbumsOfGoneFoldersThatGoAndThoseThatStay) {
  for (const char* path : {"src/Rome/a.png", "src/Paris/b.png", "src/Oslo/c.png"}) AddPicture(path);
  // This first run has to succeed, since the albums that --clean judges are the ones it writes.
  ASSERT_EQ(Run({"--output", "album", "--tree", "src"}).ExitCode, 0);
  std::filesystem::remove_all(Temp / "src/Rome");
  std::filesystem::remove_all(Temp / "src/Paris");
  // The foreign file is the one difference between the two gone folders, and it decides that Paris
  // stays.
  Temp.Write("album/Paris/notes.txt", "mine");
  const TProcessResult run = Run({"--output", "album", "--tree", "src", "--clean", "--verbose"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(Holds(run.Out, "removing the album album/Rome: its folder is gone from the tree\n")) << run.Out;
  EXPECT_EQ(run.Err,
            "velumbra-album: warning: the album album/Paris stays: its folder is gone from the tree, but it holds "
            "what is not the album's: notes.txt\n");
  EXPECT_FALSE(TTempFolder::Exists(Temp / "album/Rome"));
  EXPECT_TRUE(TTempFolder::Exists(Temp / "album/Paris/page0.html"));
}

TEST_F(TreeCommand, TheAlbumFolderMustNotBeTheSource) {
  AddPicture("src/a.png");
  // src/. and src are one folder spelled in two ways, which comparing the two texts would miss.
  const TProcessResult run = Run({"--output", "src/.", "--tree", "src"});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_TRUE(Holds(run.Err, "velumbra-album: the album folder src/. is the tree's source itself.\n")) << run.Err;
  EXPECT_FALSE(TTempFolder::Exists(Temp / "src/index.html"));
}

}  // namespace
