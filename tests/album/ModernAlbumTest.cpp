// The modern album: the same engine and rules as the classic one (tested
// throughout this folder), with its own pages and index. Here: what the
// files say, which files there are, and that a re-run remakes exactly what
// changed. The browser's view of them is in tests/web.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "album/AlbumAssembly.h"
#include "album/ModernFacts.h"
#include "album/ModernIndex.h"
#include "album/ModernPage.h"
#include "base/Exceptions.h"
#include "base/StringList.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string PageText(const TModernPageValues& page) {
  TStringList lines;
  AddModernPageLines(lines, page);
  return lines.Text();
}

// A plain search for exact text: a check that something is absent holds only for the very spelling
// given.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ModernPage, LinksItsNeighboursAndTheIndexAndCountsItsPlace) {
  const struct {
    std::string What;
    int Number, Count;
    bool Previous, Next;
    std::string Count_;
  } cases[] = {
      {"first", 0, 3, false, true, "1 of 3"},
      {"middle", 1, 3, true, true, "2 of 3"},
      {"last", 2, 3, true, false, "3 of 3"},
      {"alone", 0, 1, false, false, "1 of 1"},
  };
  // Pages are numbered from 0 in file names and from 1 in the shown count: Number 1 of 3 is
  // page1.html, reads "2 of 3" and links page0.html and page2.html. At the ends the address looked
  // for, such as page-1.html, must be absent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string text = PageText({c.Number, c.Count, "T", "A", "p.jpg", {}});
    EXPECT_EQ(Has(text, "<a class=\"prev\" rel=\"prev\" href=\"page" + std::to_string(c.Number - 1) + ".html\">"),
              c.Previous);
    EXPECT_EQ(Has(text, "<a class=\"next\" rel=\"next\" href=\"page" + std::to_string(c.Number + 1) + ".html\">"),
              c.Next);
    EXPECT_TRUE(Has(text, "<p class=\"author\">By: A &#183; <span class=\"count\">" + c.Count_ + "</span></p>"));
    EXPECT_TRUE(Has(text, "<a class=\"up\" href=\"index.html\">All photos</a>"));
    EXPECT_FALSE(Has(text, ".bmp"));
  }
}

TEST(ModernPage, IsHtml5WithItsTextEscapedAsOnTheClassicPages) {
  // Number 2 of 27 is shown as "3 of 27". The caption set below is used three times: in the title,
  // as the picture's alt text and in its own paragraph.
  TModernPageValues page{2, 27, "Tom & Jerry <2>", "Zo\xC3\xAB", "caf\xC3\xA9 #1.jpg", {}};
  page.Facts.Picture = {1800, 1200, "Sea \"view\"", "2026-07-14 09:30 +02:00", "Canon EOS R5"};
  page.Facts.Description = "Two lines,\nof text.";
  const std::string text = PageText(page);
  EXPECT_TRUE(
      text.starts_with("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"));
  EXPECT_TRUE(Has(text, "<title>Tom &amp; Jerry &lt;2&gt; &#8211; Sea &quot;view&quot; (3 of 27)</title>"));
  EXPECT_TRUE(Has(text,
                  "<h1>Tom &amp; Jerry &lt;2&gt;</h1>\r\n<p class=\"author\">By: Zo&#235; &#183; "
                  "<span class=\"count\">3 of 27</span></p>"));
  EXPECT_TRUE(Has(text,
                  "<img src=\"caf%C3%A9%20%231.jpg\" alt=\"Sea &quot;view&quot;\" width=\"1800\" "
                  "height=\"1200\">"));
  // The line break within the description is written as &#10;, so the paragraph stays on one line
  // of the file.
  EXPECT_TRUE(Has(text,
                  "<p class=\"caption\">Sea &quot;view&quot;</p>\r\n"
                  "<p class=\"description\">Two lines,&#10;of text.</p>\r\n"
                  "<p class=\"facts\">Taken 2026-07-14 09:30 +02:00 &#183; Canon EOS R5</p>"));
  // Without the cast a byte from 0x80 up would be negative where char is signed, and would pass.
  for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(ModernPage, APictureWithoutCaptionOrSizeIsNamedByItsFile) {
  // Empty facts give no width or height, so the img has neither attribute. An empty author drops
  // the "By:" and the dot after it, leaving the count alone.
  const std::string text = PageText({0, 1, "", "", "IMG_1.jpg", {}});
  EXPECT_TRUE(Has(text, "<title>Photo album &#8211; IMG_1.jpg (1 of 1)</title>"));
  EXPECT_TRUE(Has(text, "<h1>Photo album</h1>"));
  EXPECT_TRUE(Has(text, "<img src=\"IMG_1.jpg\" alt=\"IMG_1.jpg\">"));
  EXPECT_FALSE(Has(text, "<figcaption>"));
  EXPECT_TRUE(Has(text, "<p class=\"author\"><span class=\"count\">1 of 1</span></p>"));
}

// tidy finds nothing in a page with every part (the browser tests run the
// W3C checker on whole albums).
TEST(ModernPage, PassesTidyWithoutWarnings) {
  TTempFolder folder;
  TModernPageValues page{1, 3, "Caf\xC3\xA9 & <more>", "Ann", "my #1 photo.jpg", {}};
  page.Facts.Picture = {640, 480, "Sea", "2026-07-14 09:30", "Orvanne Lumen 7"};
  page.Facts.Description = "Lines\nof text";
  const std::string path = folder.Write("page1.html", PageText(page));
  const std::string report = folder / "report.txt";
  const int status = std::system(("tidy -e -q " + path + " >" + report + " 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // Stricter than the index test: tidy exits with 1 for mere warnings, so only 0 will do, and the
  // report, which takes both output streams, must be empty.
  EXPECT_EQ(WEXITSTATUS(status), 0) << TTempFolder::Read(report);
  EXPECT_EQ(TTempFolder::Read(report), "");
}

TEST(ModernIndex, ATileLinksItsPageWithBothThumbnailsAndItsCaption) {
  TStringList lines;
  // The flag after each tile's own values says whether there is a double-size thumbnail: only the
  // first tile gets a srcset, in which the "@" of the file name is written %40. An empty caption
  // is replaced by the file name. The alt text stays empty, as the span in the same link names the
  // picture.
  AddModernIndexLines(lines, {"Holiday",
                              "Ann",
                              200,
                              {{{"a b.jpg", true, 200, 150}, true, "Beach & sea"},
                               {{"scan.tif", false}, false, ""},
                               {{"c.png", true, 80, 60}, false, ""}}});
  const std::string text = lines.Text();
  EXPECT_TRUE(Has(text,
                  "<li><a href=\"page0.html\"><img src=\"thumbs/a%20b.jpg.jpg\" srcset=\"thumbs/a%20b.jpg.jpg "
                  "1x, thumbs/a%20b.jpg%402x.jpeg 2x\" alt=\"\" width=\"200\" height=\"150\" loading=\"lazy\">"
                  "<span>Beach &amp; sea</span></a></li>\r\n"
                  "<li><a href=\"page1.html\"><span>scan.tif</span></a></li>\r\n"
                  "<li><a href=\"page2.html\"><img src=\"thumbs/c.png.jpg\" alt=\"\" width=\"80\" height=\"60\" "
                  "loading=\"lazy\"><span>c.png</span></a></li>\r\n"));
  EXPECT_TRUE(Has(text, "<title>Holiday</title>"));
  EXPECT_TRUE(Has(text, "<html lang=\"en\">"));
  // The narrowest column is 12 wider than the thumbnail size: 200 gives 212.
  EXPECT_TRUE(Has(text, "minmax(min(100%,212px),1fr)"));
}

// Only the last extension is replaced, so archive.tar.gz gives archive.tar.txt. A dot in a
// folder's name or at the start of the file name begins no extension. A picture that itself ends
// in .txt has no sidecar, since the name would be its own.
TEST(ModernFacts, TheSidecarBesideThePictureHasItsNameWithTxt) {
  const struct {
    std::string Picture, Sidecar;
  } cases[] = {
      {"/p/IMG_1.jpg", "/p/IMG_1.txt"}, {"IMG_1.JPG", "IMG_1.txt"},
      {"/p/a.b/c", "/p/a.b/c.txt"},     {"/p/archive.tar.gz", "/p/archive.tar.txt"},
      {"/p/.hidden", "/p/.hidden.txt"}, {"/p/notes.txt", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SidecarPath(c.Picture), c.Sidecar) << c.Picture;
}

using TStamps = std::map<std::string, std::pair<ino_t, long long>>;

// Runs the whole album engine on real files: sources go into "pics", the results into "album".
// Tests take Stamps before and after a Run to see which files it touched.
class ModernAlbum : public ::testing::Test {
protected:
  void SetUp() override {
    // Only the path is kept: the TProgramFolder object itself is gone after this statement.
    Program = TProgramFolder(Temp).Path();
    Album = Temp.MakeFolder("album");
    Temp.MakeFolder("pics");
  }

  // Gives "" for a run that succeeded and the exception's message for one that failed, so that
  // comparing with "" prints the reason. Thumbnails are 100 here, which makes the double-size ones
  // 200.
  std::string Run(const std::vector<std::string>& pictures, int maxSize = 0) const {
    TStringList buffer;
    TAlbumRun run;
    run.Web.Theme = TAlbumTheme::Modern;
    run.Web.Index = true;
    run.Web.ThumbnailSize = 100;
    run.Web.MaxSize = maxSize;
    try {
      CreateAlbum({Album, "T", "A", pictures, Program}, buffer, nullptr, run);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  std::string Read(const std::string& name) const { return TTempFolder::Read(Album + "/" + name); }

  // Maps each path below the album to its inode and change time. A file replaced by a new one
  // normally gets another inode, and one written in place another change time, so equal maps mean
  // that nothing was touched. Folders are listed too: "thumbs" changes when an entry is added or
  // removed in it.
  TStamps Stamps() const {
    TStamps stamps;
    for (const auto& entry : fs::recursive_directory_iterator(Album)) {
      struct stat info {};
      // lstat describes a link itself, not the file it points to.
      lstat(entry.path().c_str(), &info);
      // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. Whole seconds
      // would miss two writes within the same second.
      stamps[fs::relative(entry.path(), Album).string()] = {info.st_ino,
                                                            info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec};
    }
    return stamps;
  }

  TTempFolder Temp;
  std::string Program, Album;
};

TEST_F(ModernAlbum, WritesPagesIndexAndBothThumbnailsButNoArrows) {
  // At a limit of 200 this 400x300 picture is scaled to 200x150, while the 60x40 one below fits
  // and is copied byte for byte.
  const std::string big = Temp.Write("pics/big.jpg", MakeJpeg(Quadrants(400, 300, Red, Green, Blue, Yellow)));
  const std::string small = Temp.Write("pics/small.png", MakePng(Quadrants(60, 40, Red, Green, Blue, Yellow), 8));
  // The sidecar's first line is the caption and the rest the description. The byte order mark and
  // the CRs must not show up in either.
  Temp.Write("pics/small.txt", "\xEF\xBB\xBFGarden gate\r\nThe old one.\r\n");
  ASSERT_EQ(Run({big, small}, 200), "");
  std::vector<std::string> files;
  for (const auto& [name, stamp] : Stamps()) files.push_back(name);
  EXPECT_EQ(files, (std::vector<std::string>{".velumbra-record", "big.jpg", "index.html", "page0.html", "page1.html",
                                             "small.png", "thumbs", "thumbs/big.jpg.jpg", "thumbs/big.jpg@2x.jpeg",
                                             "thumbs/small.png.jpg", "thumbs/small.png@2x.jpeg"}));
  // The web copy's size, and the picture's own for a byte copy.
  EXPECT_TRUE(Has(Read("page0.html"), "<img src=\"big.jpg\" alt=\"big.jpg\" width=\"200\" height=\"150\">"));
  EXPECT_TRUE(Has(Read("page1.html"), "<img src=\"small.png\" alt=\"Garden gate\" width=\"60\" height=\"40\">"));
  EXPECT_TRUE(Has(Read("page1.html"), "<p class=\"description\">The old one.</p>"));
  EXPECT_TRUE(Has(Read("index.html"), "<span>Garden gate</span>"));
  // 400x300 fitted into 100 is 100x75. The page gives this single size for both thumbnails, though
  // the 2x file is 200 wide.
  EXPECT_TRUE(Has(Read("index.html"), "thumbs/big.jpg%402x.jpeg 2x\" alt=\"\" width=\"100\" height=\"75\""));
  EXPECT_EQ(ReadBackJpeg(Read("thumbs/big.jpg@2x.jpeg")).Pixels.Width, 200);
  EXPECT_TRUE(Has(Read(".velumbra-record"), "thumb:200"));
}

TEST_F(ModernAlbum, ARerunWritesNothingUntilASidecarChangesItsPage) {
  const std::string a = Temp.Write("pics/a.jpg", MakeJpeg(Quadrants(80, 60, Red, Green, Blue, Yellow)));
  const std::string b = Temp.Write("pics/b.jpg", MakeJpeg(Quadrants(60, 80, Red, Green, Blue, Yellow)));
  ASSERT_EQ(Run({a, b}), "");
  const TStamps first = Stamps();
  // The same pictures and settings again: even the record and the index must keep their inodes and
  // change times.
  ASSERT_EQ(Run({a, b}), "");
  EXPECT_EQ(Stamps(), first);

  // b.jpg is the second picture, so its new caption belongs on page1.html and in the index. The
  // record changes as well, but page0.html, the pictures and the thumbnails must not.
  Temp.Write("pics/b.txt", "Night train\n");
  ASSERT_EQ(Run({a, b}), "");
  const TStamps second = Stamps();
  for (const auto& [name, stamp] : first) {
    const bool remade = name == "page1.html" || name == "index.html" || name == ".velumbra-record";
    // at() throws for a file that the run removed, which fails the test too.
    EXPECT_EQ(second.at(name) != stamp, remade) << name;
  }
  EXPECT_TRUE(Has(Read("page1.html"), "<title>T &#8211; Night train (2 of 2)</title>"));

  // Without its record (an upload that left it out), the pages with the
  // very text the run writes are used as they are; the index and the
  // thumbnails, which would stop the run then, are gone too.
  for (const char* name : {".velumbra-record", "index.html", "thumbs"}) fs::remove_all(Album + "/" + name);
  ASSERT_EQ(Run({a, b}), "");
  const TStamps third = Stamps();
  // Compared with the second run, not the first, because page1.html was rewritten in between.
  for (const char* name : {"page0.html", "page1.html"}) EXPECT_EQ(third.at(name), second.at(name)) << name;
}

// The record tells what the album read of each picture, under the picture's
// stamp; a record that is not one to go by tells nothing, and the picture is
// read. A hand-made record gives this picture a caption it does not have.
TEST_F(ModernAlbum, ARecordToGoByTellsThePicturesFactsAndAnyOtherTellsNone) {
  const std::string a = Temp.Write("pics/a.jpg", MakeJpeg(Quadrants(8, 8, Red, Green, Blue, Yellow)));
  struct stat picture {
  }, folder{};
  // The stamps are taken from the files as they are on disk, since the forged record has to match
  // the picture's device, inode, size and modification time exactly.
  ASSERT_EQ(stat(a.c_str(), &picture), 0);
  ASSERT_EQ(stat(Album.c_str(), &folder), 0);
  // Four numbers of up to 20 characters, the nine-digit fraction and the separators come to 93 at
  // most, so the line is not cut.
  char stamp[128];
  // %09ld keeps the leading zeros of the nanoseconds: 5 ns is written .000000005, not .5.
  std::snprintf(stamp, sizeof stamp, "%ju %ju %jd %jd.%09ld", static_cast<uintmax_t>(picture.st_dev),
                static_cast<uintmax_t>(picture.st_ino), static_cast<intmax_t>(picture.st_size),
                static_cast<intmax_t>(picture.st_mtim.tv_sec), picture.st_mtim.tv_nsec);
  // The last word is the caption. Its space is written %20 because spaces part the words, and each
  // "-" stands for something the picture does not have.
  const std::string facts = "picture " + std::string(stamp) + " jpeg 8 8 1 - 8 8 - - Forged%20caption\n";
  const std::string here = std::to_string(folder.st_dev) + " " + std::to_string(folder.st_ino);
  // The header's folder numbers may differ, as after a copy, since the picture's own stamp still
  // matches. A damaged line spoils the whole record, even with a good line after it. In the last
  // case substr(0, 8) is "picture ", so the added 1 lands in front of the device number: 2049
  // would become 12049.
  const struct {
    const char* What;
    std::string Record;
    bool Told;
  } cases[] = {
      {"trusted", "velumbra-record 2 " + here + "\n" + facts, true},
      {"written for another folder (the album was copied)", "velumbra-record 2 1 1\n" + facts, true},
      {"of another version", "velumbra-record 1 " + here + "\n" + facts, false},
      {"damaged", "velumbra-record 2 " + here + "\npicture " + std::string(stamp) + " jpeg 8\n" + facts, false},
      {"a picture line of another stamp",
       "velumbra-record 2 " + here + "\n" + facts.substr(0, 8) + "1" + facts.substr(8), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Empties the album so that no page or index of the case before is left, but keeps the folder
    // itself: a new one could have another inode, and `here` would no longer name it.
    for (const auto& entry : fs::directory_iterator(Album)) fs::remove_all(entry.path());
    Temp.Write("album/.velumbra-record", c.Record);
    ASSERT_EQ(Run({a}), "");
    EXPECT_EQ(Has(Read("page0.html"), "<p class=\"caption\">Forged caption</p>"), c.Told);
    EXPECT_EQ(Has(Read("index.html"), "<span>Forged caption</span>"), c.Told);
    // Without the forged caption the alt text falls back to the file name, which shows that the
    // record's facts were not used.
    EXPECT_EQ(Has(Read("page0.html"), "alt=\"a.jpg\""), !c.Told);
  }
}

}  // namespace
