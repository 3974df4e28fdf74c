/*
 * Runs CreateAlbumTree on real folders and checks the pages, the files it touches and what it
 * tells its progress object. The fixture gives each test a source folder src and an album folder
 * web; a test plants pictures, runs, often changes something, and runs again. Stamps taken before
 * and after a run show which files were written, and small TTreeProgress classes record the albums
 * and files as they are told, or change the album folder in the middle of a run. Later runs build
 * on the records and files the first run left, so the order of steps within a test matters.
 */
#include "album/TreeRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "base/FolderHandle.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TempFolder.h"

namespace {

std::string Png(TRgb colour) { return MakePng(Quadrants(8, 8, colour, colour, colour, colour), 8); }

// A JPEG whose EXIF says when it was taken ("2026:07:14 09:30:00"), with the
// offset ("+02:00") when one is given.
std::string JpegTaken(const std::string& when, const std::string& offset = {}) {
  // Numbers go in lowest byte first, to agree with the "II" mark at the head of the block.
  auto le16 = [](std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto le32 = [&](std::vector<std::uint8_t>& b, unsigned v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
  };
  const unsigned entries = offset.empty() ? 1 : 2;
  // Places count from the "II" mark, not from "Exif". The header takes 8 bytes and the first
  // directory 2 + 12 + 4 = 18, so the second begins at 26. With one entry its text begins at 26 +
  // 2 + 12 + 4 = 44, with two at 56.
  const unsigned exifAt = 26, textAt = exifAt + 2 + 12 * entries + 4;
  std::vector<std::uint8_t> b = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
  le32(b, 8);
  le16(b, 1);  // IFD0: the EXIF IFD's place
  le16(b, 0x8769), le16(b, 4), le32(b, 1), le32(b, exifAt);
  le32(b, 0);
  le16(b, entries);
  // The length of 20 is fixed: 19 characters and the closing zero. A date of another length would
  // put the offset's text in the wrong place.
  le16(b, 0x9003), le16(b, 2), le32(b, 20), le32(b, textAt);
  // The commas make the four writes one statement, so all of them depend on the offset being
  // given. Its text follows the 20 bytes of the date, at 56 + 20 = 76, and takes 6 characters and
  // a zero.
  if (!offset.empty()) le16(b, 0x9011), le16(b, 2), le32(b, 7), le32(b, textAt + 20);
  le32(b, 0);
  for (const char c : when) b.push_back(static_cast<std::uint8_t>(c));
  b.push_back(0);
  for (const char c : offset) b.push_back(static_cast<std::uint8_t>(c));
  if (!offset.empty()) b.push_back(0);
  return MakeJpeg(Quadrants(8, 8, Red, Red, Red, Red), TJpegColour::Rgb, false, {{App1, b}});
}

// Each file of the album folder with its inode and modification time.
std::map<std::string, std::string> Stamps(const std::string& folder) {
  std::map<std::string, std::string> stamps;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat info {};
    // lstat describes a link itself, not what it leads to, so a file exchanged for a link would
    // show.
    lstat(entry.path().c_str(), &info);
    // Folders are left out, since a folder's time changes whenever a name in it is added or
    // removed, even if its files end up as they were.
    if (S_ISDIR(info.st_mode)) continue;
    // A file written again with the same bytes still differs here: in place it gets a new time,
    // and as a new file put at its name it gets another inode.
    stamps[entry.path().string()] = std::to_string(info.st_ino) + "@" + std::to_string(info.st_mtim.tv_sec) + "." +
                                    std::to_string(info.st_mtim.tv_nsec);
  }
  return stamps;
}

void SetTime(const std::string& path, time_t seconds) {
  // The first time is that of the last access, the second that of the last change; both are set to
  // the same whole second.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class TreeRun : public ::testing::Test {
protected:
  void SetUp() override {
    Temp.MakeFolder("src");
    Album = Temp.MakeFolder("web");
    Program = TProgramFolder(Temp).Path();
  }

  void Add(const std::string& path, const std::string& bytes) {
    // For a picture at the top the parent is src itself, which SetUp has already made.
    Temp.MakeFolder(std::filesystem::path("src/" + path).parent_path().string());
    Temp.Write("src/" + path, bytes);
  }

  // One worker and the order by date unless a test asks otherwise; the title, "Trips", and the
  // author stay the same from run to run, so they never cause a page to change.
  TTreeSummary Run(TPictureOrder order = TPictureOrder::Date, bool dryRun = false) {
    TTreeProgress progress;
    return CreateAlbumTree({Temp / "src", Album, "Trips", "Ann", Program, order}, {.DryRun = dryRun, .Workers = 1},
                           progress);
  }

  std::string Page(const std::string& path) const { return TTempFolder::Read(Album + "/" + path); }

  // New bytes of the same size in the same file, its modification time put
  // back to the nanosecond: the file's stamp is what it was.
  void ReplaceKeepingStamp(const std::string& path, const std::string& bytes) {
    const std::string full = Temp / path;
    struct stat before {};
    ASSERT_EQ(stat(full.c_str(), &before), 0);
    // The size is part of the stamp, so bytes of another length could not pass as the same file.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(before.st_size));
    // "r+b" writes over the file in place; "wb" would empty it first, and a new file at the same
    // name could have another inode.
    FILE* file = std::fopen(full.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    // Closing comes before the times are put back, because the buffered bytes may reach the file
    // only here, and that write would set a new modification time.
    std::fclose(file);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, full.c_str(), times, 0), 0);
  }

  static bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  TTempFolder Temp;
  std::string Album;
  std::string Program;
};

// Albums are counted by their indexes, so Indexes must name one for each folder of the tree, the
// top one and those without pictures of their own included.
struct TLinkCase {
  const char* What;
  std::vector<std::string> Pictures;         // below the source
  std::vector<std::string> Indexes;          // below the album folder
  std::map<std::string, std::string> Shown;  // a part each index or page holds
};

class TreeRunCases : public TreeRun, public ::testing::WithParamInterface<TLinkCase> {};

TEST_P(TreeRunCases, WritesAnAlbumForEveryFolderWithItsTrailAndSubAlbums) {
  const TLinkCase& c = GetParam();
  for (const std::string& picture : c.Pictures) Add(picture, Png(Green));
  const TTreeSummary summary = Run();
  EXPECT_EQ(summary.Albums, c.Indexes.size()) << c.What;
  EXPECT_EQ(summary.Pictures, c.Pictures.size()) << c.What;
  for (const std::string& index : c.Indexes)
    EXPECT_TRUE(TTempFolder::Exists(Album + "/" + index)) << c.What << ": " << index;
  for (const auto& [file, part] : c.Shown)
    EXPECT_TRUE(Holds(Page(file), part)) << c.What << ": " << file << " " << part;
}

// Links are relative to the page that holds them, and a folder without pictures of its own borrows
// its cover from deeper down: "only" shows deeper/thumbs/p.png.jpg. In an address each special
// character is escaped, the percent sign too, so the folder "d #1 %20" becomes "d%20%231%20%2520",
// while the text shown to the reader keeps the name as it is.
const TLinkCase LinkCases[] = {
    {"nested folders",
     {"top.png", "2026/Rome/a.png", "2026/Rome/b.png"},
     {"index.html", "2026/index.html", "2026/Rome/index.html"},
     {{"index.html",
       "<li><a href=\"2026/index.html\"><img src=\"2026/Rome/thumbs/a.png.jpg\" alt=\"\" width=\"8\" height=\"8\" "
       "loading=\"lazy\"><span>2026</span><span class=\"facts\">2 photos"},
      {"2026/Rome/index.html",
       "<nav class=\"trail\" aria-label=\"Albums\"><a href=\"../../index.html\">Home</a> &#8250; <a "
       "href=\"../index.html\">2026</a> &#8250; <span aria-current=\"page\">Rome</span></nav>"},
      {"2026/Rome/page1.html",
       "<a href=\"../../index.html\">Home</a> &#8250; <a href=\"../index.html\">2026</a> &#8250; <a "
       "href=\"index.html\">Rome</a></nav>"}}},
    {"a folder with only sub-folders",
     {"only/deeper/p.png"},
     {"index.html", "only/index.html", "only/deeper/index.html"},
     {{"only/index.html", "<a href=\"deeper/index.html\"><img src=\"deeper/thumbs/p.png.jpg\""},
      {"index.html", "<a href=\"only/index.html\"><img src=\"only/deeper/thumbs/p.png.jpg\""}}},
    {"names with #, %, spaces and letters beyond ASCII at every level",
     {"d #1 %20/\xC3\xBC \xC3\xA9/b #%.png"},
     {"index.html", "d #1 %20/index.html", "d #1 %20/\xC3\xBC \xC3\xA9/index.html"},
     {{"index.html",
       "<a href=\"d%20%231%20%2520/index.html\"><img src=\"d%20%231%20%2520/%C3%BC%20%C3%A9/thumbs/"
       "b%20%23%25.png.jpg\""},
      {"d #1 %20/\xC3\xBC \xC3\xA9/page0.html",
       "<a href=\"../index.html\">d #1 %20</a> &#8250; <a href=\"index.html\">&#252; &#233;</a>"},
      {"d #1 %20/\xC3\xBC \xC3\xA9/page0.html", "src=\"b%20%23%25.png\""}}},
};

INSTANTIATE_TEST_SUITE_P(Trees, TreeRunCases, ::testing::ValuesIn(LinkCases));

TEST_F(TreeRun, SortsByTheDateTakenWithItsOffsetElseByTheModificationTime) {
  Add("a/noon.jpg", JpegTaken("2026:07:14 12:00:00", "+02:00"));  // 10:00 UTC
  Add("a/nine.jpg", JpegTaken("2026:07:14 09:30:00"));            // 09:30, read as UTC
  Add("a/old.png", Png(Blue));
  // The PNG carries no date taken, so its modification time places it, and it comes first.
  SetTime(Temp / "src/a/old.png", 1000000000);  // 2001
  Run();
  EXPECT_TRUE(Holds(Page("a/page0.html"), "src=\"old.png\""));
  EXPECT_TRUE(Holds(Page("a/page1.html"), "src=\"nine.jpg\""));
  EXPECT_TRUE(Holds(Page("a/page2.html"), "src=\"noon.jpg\""));
  // The top index gives the dates of its sub-album from the earliest picture to the latest,
  // whichever way each date was found.
  EXPECT_TRUE(Holds(Page("index.html"), "3 photos &#183; 2001-09-09 &#8211; 2026-07-14"));
}

TEST_F(TreeRun, SortsByNameInNaturalOrderWhenAsked) {
  // The dates run against the names: by date img10 would come first, so the pages show that the
  // name decided. Natural order reads the digits as numbers and puts 2 before 10.
  Add("a/img10.jpg", JpegTaken("2020:01:01 00:00:00"));
  Add("a/img2.jpg", JpegTaken("2026:01:01 00:00:00"));
  Run(TPictureOrder::Name);
  EXPECT_TRUE(Holds(Page("a/page0.html"), "src=\"img2.jpg\""));
  EXPECT_TRUE(Holds(Page("a/page1.html"), "src=\"img10.jpg\""));
}

TEST_F(TreeRun, AnUnchangedRerunWritesNothing) {
  Add("p.png", Png(Red));
  Add("2026/Rome/a.png", Png(Green));
  Add("2026/Paris/b.png", Png(Blue));
  Run();
  // Inodes and times are compared as well as names, so a file rewritten with equal bytes would
  // count as a write.
  const auto before = Stamps(Album);
  Run();
  EXPECT_EQ(Stamps(Album), before);
}

// The record keeps what was read of each file under its stamp. Here a
// picture and a file that is none change their bytes under the very same
// stamp (same file, size and modification time): a run that read them would
// show the new date and take the other file for a picture.
TEST_F(TreeRun, ARerunReadsNoPictureWhoseStampIsUnchangedAndReadsAChangedOne) {
  Add("Rome/a.jpg", JpegTaken("2026:07:14 09:30:00"));
  const std::string png = Png(Blue);
  // The filler has the length of the PNG that later takes its place, as ReplaceKeepingStamp
  // demands.
  Add("Rome/clip.bin", std::string(png.size(), 'x'));
  Add("Rome/a.txt", "Colosseum\n");
  // Both clip.bin and a.txt are counted, although the text of a.txt is used as the caption of
  // a.jpg.
  EXPECT_EQ(Run().SkippedFiles, 2u);
  EXPECT_TRUE(Holds(Page("Rome/page0.html"), "<p class=\"caption\">Colosseum</p>"));
  ReplaceKeepingStamp("src/Rome/a.jpg", JpegTaken("2025:01:02 03:04:05"));
  ReplaceKeepingStamp("src/Rome/clip.bin", png);
  const auto written = Stamps(Album);
  // The bytes of clip.bin are a picture by now, yet the count stays at 2, because its stamp still
  // matches what was recorded.
  EXPECT_EQ(Run().SkippedFiles, 2u);
  EXPECT_EQ(Stamps(Album), written);
  EXPECT_TRUE(Holds(Page("Rome/page0.html"), "Taken 2026-07-14 09:30"));
  EXPECT_TRUE(Holds(Page("index.html"), "1 photo &#183; 2026-07-14</span>"));

  // New times end the match, and both files are read again. The moment is 2026-01-01 00:00 UTC:
  // clip.bin, now a picture without a date taken, is dated by it, while a.jpg goes by its EXIF
  // date of 2025-01-02. Only a.txt is left to skip.
  for (const char* name : {"src/Rome/a.jpg", "src/Rome/clip.bin"}) SetTime(Temp / name, 1767225600);
  EXPECT_EQ(Run().SkippedFiles, 1u);
  EXPECT_TRUE(Holds(Page("Rome/page0.html"), "Taken 2025-01-02 03:04"));
  EXPECT_TRUE(Holds(Page("index.html"), "2 photos &#183; 2025-01-02 &#8211; 2026-01-01</span>"));
}

// Tells each album's path and then its files as done, one line each.
class TTreeTelling : public TTreeProgress {
public:
  // Every album gets the same recorder, so the files of all albums land in one list, each group
  // behind the line of its album.
  TAlbumProgress* AlbumStarted(const std::string& albumPath, const std::string&, std::size_t pictures) override {
    Told.Files.push_back("album /" + albumPath + " of " + std::to_string(pictures));
    return &Told;
  }
  TRecordingProgress Told;
};

// On workers, the albums of a re-run are checked side by side; each is told
// in the tree's order, and a changed one is redone in its turn, with the
// indexes above it. What is told is what one worker tells.
TEST_F(TreeRun, ARerunOnWorkersRedoesOnlyAChangedAlbumAndTellsAsOneWorkerDoes) {
  std::vector<std::string> told[2];
  for (const unsigned workers : {1u, 4u}) {
    // Each worker count has a source and an album folder of its own, so both start from nothing
    // and their tellings can be compared.
    const std::string source = Temp.MakeFolder("src" + std::to_string(workers));
    const std::string album = Temp.MakeFolder("web" + std::to_string(workers));
    for (const char* name : {"p.png", "2026/A/a.png", "2026/B/b.png", "2026/C/c.png", "2026/D/d.png", "2026/E/e.png"}) {
      const std::string path = "src" + std::to_string(workers) + "/" + name;
      Temp.MakeFolder(std::filesystem::path(path).parent_path().string());
      Temp.Write(path, Png(Red));
    }
    const TTreeValues values{source, album, "Trips", "Ann", Program, TPictureOrder::Name};
    TTreeProgress quiet;
    CreateAlbumTree(values, {.Workers = workers}, quiet);
    const auto before = Stamps(album);
    Temp.Write("src" + std::to_string(workers) + "/2026/C/c.png", Png(Blue));
    // The time is set outright, so the picture's stamp changes even if the new bytes have the old
    // size and the write falls within one tick of the clock.
    SetTime(source + "/2026/C/c.png", 1767225600);
    TTreeTelling telling;
    CreateAlbumTree(values, {.Workers = workers}, telling);
    told[workers == 1 ? 0 : 1] = telling.Told.Files;
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : Stamps(album))
      if (before.at(path) != stamp) changed.push_back(path.substr(album.size()));
    // In C the picture, its two thumbnails and the record change; above it, the index and record
    // of 2026 and of the top. The pages of C and the albums A, B, D and E are left as they were.
    EXPECT_EQ(changed,
              (std::vector<std::string>{"/.velumbra-record", "/2026/.velumbra-record", "/2026/C/.velumbra-record",
                                        "/2026/C/c.png", "/2026/C/thumbs/c.png.jpg", "/2026/C/thumbs/c.png@2x.jpeg",
                                        "/2026/index.html", "/index.html"}))
        << workers << " workers";
  }
  EXPECT_EQ(told[1], told[0]);
  // Equal lists alone would not show that the changed picture was redone, so its line is looked
  // for too.
  EXPECT_NE(std::find(told[0].begin(), told[0].end(), "replace c.png"), told[0].end());
}

// A failing album stops the tree in its turn, also when the albums after it
// were checked ahead: those are neither told nor written.
TEST_F(TreeRun, AFailingAlbumStopsTheTreeInItsTurnOnWorkers) {
  for (const char* name : {"A/a.png", "B/b.png", "C/c.png", "D/d.png"}) Add(name, Png(Red));
  const TTreeValues values{Temp / "src", Album, "Trips", "Ann", Program, TPictureOrder::Name};
  TTreeProgress quiet;
  CreateAlbumTree(values, {.Workers = 4}, quiet);
  // The albums are taken from D back to A. A has real work waiting, so if the run went on past the
  // failure in C, the stamps would show it.
  Temp.Write("src/A/a.png", Png(Blue));
  SetTime(Temp / "src/A/a.png", 1767225600);
  // The page is removed and written anew as a foreign file at a name the album needs.
  std::filesystem::remove(Album + "/C/page0.html");
  Temp.Write("web/C/page0.html", "the user's own page\n");
  // Taken after the foreign page is planted, so that page is part of the state that must survive.
  const auto before = Stamps(Album);
  TTreeTelling telling;
  try {
    CreateAlbumTree(values, {.Workers = 4}, telling);
    ADD_FAILURE() << "the foreign page was taken";
  } catch (const Exception& error) {
    EXPECT_TRUE(Holds(error.Message(), "C/page0.html")) << error.Message();
  }
  // D is told in full and C is begun; B and A, whose turns come later, are not mentioned.
  EXPECT_EQ(telling.Told.Files, (std::vector<std::string>{"album /D of 1", "keep d.png", "keep thumbs/d.png.jpg",
                                                          "keep thumbs/d.png@2x.jpeg", "keep page0.html",
                                                          "keep index.html", "album /C of 1"}));
  EXPECT_EQ(Stamps(Album), before);
}

// What a stopped run left in an album that is otherwise unchanged goes, also
// when the album was checked ahead, and the rest of the album stays.
TEST_F(TreeRun, AnUnchangedAlbumCheckedOnWorkersLosesWhatAStoppedRunLeft) {
  for (const char* name : {"A/a.png", "B/b.png", "C/c.png"}) Add(name, Png(Red));
  const TTreeValues values{Temp / "src", Album, "Trips", "Ann", Program, TPictureOrder::Name};
  TTreeProgress quiet;
  CreateAlbumTree(values, {.Workers = 4}, quiet);
  // Taken before the leftovers are planted, so equal stamps at the end mean that both are gone and
  // that no other file was touched.
  const auto before = Stamps(Album);
  for (const char* left : {"web/A/.velumbra-0123456789abcdef.tmp", "web/B/thumbs/.velumbra-fedcba9876543210.tmp"})
    Temp.Write(left, "half a copy");
  CreateAlbumTree(values, {.Workers = 4}, quiet);
  EXPECT_EQ(Stamps(Album), before);
}

TEST_F(TreeRun, APictureMovedBetweenFoldersMovesBetweenTheirIndexes) {
  Add("Rome/a.png", Png(Green));
  Add("Rome/b.png", Png(Red));
  Add("Paris/c.png", Png(Blue));
  Run();
  // A rename keeps the picture's bytes and time, so what has to be noticed is the change in the
  // two folders' lists.
  std::filesystem::rename(Temp / "src/Rome/b.png", Temp / "src/Paris/b.png");
  Run();
  EXPECT_FALSE(Holds(Page("Rome/index.html"), "b.png"));
  EXPECT_TRUE(Holds(Page("Paris/index.html"), "thumbs/b.png.jpg"));
  // The counts change places: Rome had two photos and Paris one.
  EXPECT_TRUE(Holds(Page("index.html"), "<span>Paris</span><span class=\"facts\">2 photos"));
  EXPECT_TRUE(Holds(Page("index.html"), "<span>Rome</span><span class=\"facts\">1 photo &#183;"));
}

TEST_F(TreeRun, ALinkAtASubAlbumsNameIsAnErrorNamingItAndIsNotFollowed) {
  Add("Rome/a.png", Png(Green));
  const std::string elsewhere = Temp.MakeFolder("elsewhere");
  // The link stands at the name before the first run, where the folder for Rome's album would be
  // made.
  ASSERT_EQ(symlink(elsewhere.c_str(), (Album + "/Rome").c_str()), 0);
  try {
    Run();
    FAIL() << "the run went on";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), Album +
                                   "/Rome is not a folder of its own (a link or a file stands at its name); its "
                                   "album is not written");
  }
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(TreeRun, ADryRunWritesNothing) {
  Add("Rome/a.png", Png(Green));
  const TTreeSummary summary = Run(TPictureOrder::Date, true);
  // The top album and Rome are counted although neither is written.
  EXPECT_EQ(summary.Albums, 2u);
  EXPECT_TRUE(std::filesystem::is_empty(Album));
}

// Each album's files as the run tells them, and the folders it makes.
class TListing : public TTreeProgress {
public:
  // The entry is made when its album begins. A map does not move its entries as others are added,
  // so the pointer handed out stays valid while later albums start.
  TAlbumProgress* AlbumStarted(const std::string& path, const std::string&, std::size_t) override {
    return &Albums[path];
  }
  void FolderMade(const std::string& folder) override { Folders.push_back(folder); }
  void AlbumGone(const TGoneAlbum& album) override {
    // The folder is cut after the last "web/", so a full path is told as "Rome/Ostia goes", or as
    // "Rome stays: notes.txt" when names are left that keep it.
    std::string told =
        album.Folder.substr(album.Folder.rfind("web/") + 4) + (album.Staying.empty() ? " goes" : " stays:");
    for (const std::string& name : album.Staying) told += " " + name;
    Gone.push_back(told);
  }

  std::map<std::string, TRecordingProgress> Albums;
  std::vector<std::string> Folders, Gone;
};

TEST_F(TreeRun, ADryRunListsANewSubAlbumFileByFile) {
  Add("Rome/a.png", Png(Green));
  Run();
  Add("Rome/Ostia/b.png", Png(Blue));
  TListing listing;
  CreateAlbumTree({Temp / "src", Album, "Trips", "Ann", Program, TPictureOrder::Date}, {.DryRun = true}, listing);
  // The dry run tells the folder it would make, by its full path, though the folder is not there
  // afterwards.
  EXPECT_EQ(listing.Folders, (std::vector<std::string>{Album + "/Rome/Ostia"}));
  EXPECT_EQ(listing.Albums["Rome/Ostia"].Files,
            (std::vector<std::string>{"create b.png", "create thumbs", "create thumbs/b.png.jpg",
                                      "create thumbs/b.png@2x.jpeg", "create page0.html", "create index.html"}));
  // Rome already has an album from the first run, so its picture is told as kept.
  EXPECT_EQ(listing.Albums["Rome"].Files.front(), "keep a.png");
  EXPECT_FALSE(TTempFolder::Exists(Album + "/Rome/Ostia"));
}

// The albums of Rome and Rome/Ostia, whose source folder went, with what the
// user put in the album folder.
struct TCleanCase {
  const char* What;
  std::vector<std::string> Planted;  // below the album folder
  bool Clean, DryRun;
  std::vector<std::string> Gone;  // as told
  // Whether Rome's first page is still there afterwards, which also holds for the runs that remove
  // nothing.
  bool RomeStays;
};

class TreeCleanCases : public TreeRun, public ::testing::WithParamInterface<TCleanCase> {};

TEST_P(TreeCleanCases, TheAlbumOfAFolderGoneGoesOnlyWhereAllItHoldsIsItsOwn) {
  const TCleanCase& c = GetParam();
  Add("Rome/a.png", Png(Green));
  Add("Rome/Ostia/b.png", Png(Blue));
  Add("Paris/c.png", Png(Red));
  Run();
  // Rome's source goes after the first run, so the album folder holds two albums that no source
  // folder stands behind.
  std::filesystem::remove_all(Temp / "src/Rome");
  for (const std::string& planted : c.Planted) {
    Temp.MakeFolder(std::filesystem::path("web/" + planted).parent_path().string());
    Temp.Write("web/" + planted, "the user's");
  }
  TListing listing;
  CreateAlbumTree({Temp / "src", Album, "Trips", "Ann", Program, TPictureOrder::Date},
                  {.DryRun = c.DryRun, .Clean = c.Clean}, listing);
  EXPECT_EQ(listing.Gone, c.Gone);
  EXPECT_EQ(TTempFolder::Exists(Album + "/Rome/page0.html"), c.RomeStays);
  for (const std::string& planted : c.Planted) EXPECT_TRUE(TTempFolder::Exists(Album + "/" + planted)) << planted;
  // A real run drops Rome from the top index even where its folder stays on disk; a dry run leaves
  // the old index, which still names it.
  EXPECT_EQ(Holds(Page("index.html"), "Rome"), c.DryRun);
  EXPECT_TRUE(TTempFolder::Exists(Album + "/Paris/page0.html"));
}

// A sub-album is dealt with before its parent, so a parent can go once its sub-albums have gone.
// One that stays is named among its parent's remaining entries, as "Ostia/", and keeps the parent
// too. In the other direction nothing is held: Ostia goes although a note keeps Rome.
INSTANTIATE_TEST_SUITE_P(
    Table, TreeCleanCases,
    ::testing::Values(
        TCleanCase{
            "all its own: it goes, its sub-album first", {}, true, false, {"Rome/Ostia goes", "Rome goes"}, false},
        TCleanCase{"a file of the user's keeps it whole, told",
                   {"Rome/notes.txt"},
                   true,
                   false,
                   {"Rome/Ostia goes", "Rome stays: notes.txt"},
                   true},
        TCleanCase{"a sub-album that stays keeps its parent",
                   {"Rome/Ostia/thumbs/mine.jpg"},
                   true,
                   false,
                   {"Rome/Ostia stays: thumbs/mine.jpg", "Rome stays: Ostia/"},
                   true},
        TCleanCase{"a folder without a record is the user's",
                   {"mine/x.txt"},
                   true,
                   false,
                   {"Rome/Ostia goes", "Rome goes"},
                   false},
        TCleanCase{"without --clean nothing goes", {}, false, false, {}, true},
        TCleanCase{"a dry run tells and removes nothing", {}, true, true, {"Rome/Ostia goes", "Rome goes"}, true}),
    [](const auto& info) {
      std::string name;
      // GoogleTest takes letters, digits and underscores in these names, so any other character
      // becomes an underscore. The cast is needed because isalnum is undefined for a negative
      // char.
      for (const char c : std::string(info.param.What)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(TreeRun, OtherFilesAreCountedAsSkipped) {
  Add("Rome/a.png", Png(Green));
  Add("Rome/clip.mp4", "....ftypisom");
  Add("Rome/a.xmp", "<x/>");
  EXPECT_EQ(Run().SkippedFiles, 2u);
  EXPECT_FALSE(TTempFolder::Exists(Album + "/Rome/clip.mp4"));
}

TEST(SameFolder, ComparesIdentitiesNotPaths) {
  TTempFolder temp;
  temp.MakeFolder("a");
  EXPECT_TRUE(SameFolder(temp / "a", temp / "a/../a/."));
  EXPECT_FALSE(SameFolder(temp / "a", temp.Path()));
  // A missing folder has no identity to compare, so it is not even the same as itself.
  EXPECT_FALSE(SameFolder(temp / "missing", temp / "missing"));
}

}  // namespace

namespace {

// Does something to the album folder as each album of the tree begins.
class TMeddler : public TTreeProgress {
public:
  explicit TMeddler(std::function<void(const std::string&, const std::string&)> act) : FAct(std::move(act)) {}
  TAlbumProgress* AlbumStarted(const std::string& albumPath, const std::string& folder, std::size_t) override {
    FAct(albumPath, folder);
    // With no object returned, the files of the album are told to nobody; the tests here look at
    // the folder itself.
    return nullptr;
  }

private:
  std::function<void(const std::string&, const std::string&)> FAct;
};

TEST_F(TreeRun, HoldsTheAlbumFolderLockedForTheWholeRun) {
  Add("a/p.png", Png(Red));
  Add("q.png", Png(Blue));
  std::vector<std::string> lockedAt;
  TMeddler meddler([&](const std::string& albumPath, const std::string&) {
    TFolderHandle other(Album);
    // An album is noted when a second handle on the folder fails to get the lock, which means the
    // run holds it at that moment.
    if (!other.LockExclusive()) lockedAt.push_back("/" + albumPath);
  });
  CreateAlbumTree({Temp / "src", Album, "Trips", "Ann", Program, TPictureOrder::Name}, {.Workers = 1}, meddler);
  // The sub-album is begun before the top one, and the folder is locked at both.
  EXPECT_EQ(lockedAt, (std::vector<std::string>{"/a", "/"}));
  EXPECT_TRUE(TTempFolder::Exists(Album + "/index.html"));
}

// A folder swapped for a link to another place while the tree is written is
// refused: nothing is written through it.
TEST_F(TreeRun, ASubAlbumFolderSwappedForALinkIsRefused) {
  Add("a/p.png", Png(Red));
  const std::string elsewhere = Temp.MakeFolder("elsewhere");
  TMeddler meddler([&](const std::string& albumPath, const std::string& folder) {
    if (albumPath != "a") return;
    // The folder is moved aside rather than deleted, so the link takes its name while the real
    // folder lives on elsewhere, after the run has already made or checked it.
    std::filesystem::rename(folder, Temp / "moved");
    std::filesystem::create_directory_symlink(elsewhere, folder);
  });
  try {
    CreateAlbumTree({Temp / "src", Album, "Trips", "Ann", Program, TPictureOrder::Name}, {.Workers = 1}, meddler);
    ADD_FAILURE() << "the swapped folder was written into";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), Album + "/a is no longer the folder this run made or checked");
  }
  // The message alone would not show that nothing was written before the refusal; the empty target
  // does.
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

}  // namespace
