/*
 * Checks the HTML text of an album's index page and the names given to its thumbnail files. The
 * tests fill a TIndexValues by position, turn it into one string with IndexText and compare exact
 * pieces of that string, CRLF line ends included. ThumbnailFileName is called directly, with names
 * just within and just over the length limit. The last test writes a whole index into a temporary
 * folder and lets the tidy program judge it.
 */
#include "album/IndexPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/StringList.h"
#include "tests/support/TempFolder.h"

namespace {

std::string IndexText(const TIndexValues& index) {
  TStringList lines;
  AddIndexLines(lines, index);
  return lines.Text();
}

// The lines of the text between the first line starting with `from` and the
// end of the line starting with `to`.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  // `to` is looked for from `start` on, so an earlier one does not count. A search from npos gives
  // npos again, so a missing `from` or `to` ends in the one check below.
  const auto start = text.find(from);
  const auto end = text.find("\r\n", text.find(to, start));
  // The whole text goes into the result, so that the failed comparison shows what was written
  // instead.
  if (start == std::string::npos || end == std::string::npos) return "<not found in:\n" + text + ">";
  // The 2 takes in the line's own CRLF.
  return text.substr(start, end + 2 - start);
}

TEST(IndexPage, OneTilePerPageInListOrderEachLinkedToItsPage) {
  // The tile with `false` has no thumbnail and shows its name alone, yet it still counts: the
  // picture after it links to page2.html.
  const std::string text = IndexText(
      {"Holiday", "Ann", 240, {{"beach.jpg", true, 240, 160}, {"scan.tif", false}, {"IMG_2.JPG", true, 120, 240}}});
  EXPECT_EQ(Between(text, "<body>", "</html>"),
            "<body>\r\n"
            "<h1>Holiday</h1>\r\n"
            "<p class=\"author\">By: Ann</p>\r\n"
            "<ul class=\"tiles\">\r\n"
            "<li><a href=\"page0.html\"><img src=\"thumbs/beach.jpg.jpg\" alt=\"beach.jpg\" width=\"240\" "
            "height=\"160\"></a></li>\r\n"
            "<li><a href=\"page1.html\">scan.tif</a></li>\r\n"
            "<li><a href=\"page2.html\"><img src=\"thumbs/IMG_2.JPG.jpg\" alt=\"IMG_2.JPG\" width=\"120\" "
            "height=\"240\"></a></li>\r\n"
            "</ul>\r\n"
            "</body>\r\n"
            "</html>\r\n");
  EXPECT_TRUE(
      text.starts_with("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"));
  EXPECT_NE(text.find("<title>Holiday</title>"), std::string::npos);
  // The tile's side is 8 more than the thumbnail size: 240 gives 248.
  EXPECT_NE(text.find("ul.tiles li{width:248px;height:248px}"), std::string::npos);
  EXPECT_EQ(text.find("<script"), std::string::npos);
}

TEST(IndexPage, NamesAndTextsFollowThePagesRules) {
  const struct {
    std::string What, Name, Source, Alt;
  } cases[] = {
      {"space and hash", "my #1 photo.jpg", "thumbs/my%20%231%20photo.jpg.jpg", "my #1 photo.jpg"},
      {"percent", "100%.jpg", "thumbs/100%25.jpg.jpg", "100%.jpg"},
      {"non-ASCII", "caf\xC3\xA9.jpg", "thumbs/caf%C3%A9.jpg.jpg", "caf&#233;.jpg"},
      {"quote and ampersand", "a\"b&c.jpg", "thumbs/a%22b%26c.jpg.jpg", "a&quot;b&amp;c.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Each name is tried with a thumbnail and, with a "2" added, without one. The address escapes
    // bytes and the texts escape characters, so the two bytes of an e acute are %C3%A9 in the
    // first and &#233; in the second.
    const std::string text = IndexText({"", "", 240, {{c.Name, true, 10, 10}, {c.Name + "2", false}}});
    EXPECT_NE(text.find("<img src=\"" + c.Source + "\" alt=\"" + c.Alt + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("<a href=\"page1.html\">" + c.Alt + "2</a>"), std::string::npos) << text;
  }
  const std::string text = IndexText({"Fotos <\xC3\xA9t\xC3\xA9>", "Jo & \"Al\"", 64, {}});
  EXPECT_NE(text.find("<title>Fotos &lt;&#233;t&#233;&gt;</title>"), std::string::npos);
  EXPECT_NE(text.find("<h1>Fotos &lt;&#233;t&#233;&gt;</h1>"), std::string::npos);
  EXPECT_NE(text.find("<p class=\"author\">By: Jo &amp; &quot;Al&quot;</p>"), std::string::npos);
  // A byte from 0x80 up fails whether char is signed or not: it is either negative or too large.
  // ASSERT stops at the first one, not reporting each.
  for (const char c : text) ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << "plain ASCII";
}

TEST(IndexPage, AnAlbumWithoutTitleHasATitleElementButNoHeading) {
  const std::string text = IndexText({"", "Ann", 240, {{"a.jpg", true, 1, 1}}});
  EXPECT_NE(text.find("<title>Photo album</title>"), std::string::npos);
  EXPECT_EQ(text.find("<h1>"), std::string::npos);
}

TEST(IndexPage, ThumbnailNamesStayWithinTheNameLimit) {
  EXPECT_EQ(ThumbnailFileName("beach.jpg"), "beach.jpg.jpg");
  EXPECT_EQ(ThumbnailFileName("photo (2).png"), "photo (2).png.jpg");
  // 251 characters and ".jpg" make exactly 255, so the name is kept whole.
  const std::string fits(251, 'a');
  EXPECT_EQ(ThumbnailFileName(fits), fits + ".jpg");

  // One character more would make 256, so the name is cut to 242 characters, "~", a hash and
  // ".jpg", which leaves the hash at most 8. Both names share the 242, so only the hash can tell
  // them apart.
  const std::string longer(252, 'a'), other = std::string(251, 'a') + "b";
  const std::string name = ThumbnailFileName(longer);
  EXPECT_LE(name.size(), 255u);
  EXPECT_TRUE(name.ends_with(".jpg"));
  EXPECT_TRUE(name.starts_with(std::string(242, 'a') + "~")) << name;
  EXPECT_NE(ThumbnailFileName(other), name) << "names that share their start differ by the hash";

  // Two-byte characters: the cut never splits one.
  std::string accents;
  while (accents.size() < 300) accents += "\xC3\xA9";
  const std::string cut = ThumbnailFileName(accents);
  EXPECT_LE(cut.size(), 255u);
  const std::string stem = cut.substr(0, cut.find('~'));
  EXPECT_EQ(stem.size() % 2, 0u) << "a whole number of characters";
}

// tidy, the HTML checker, finds no error in an index with every kind of tile
// and name (its warnings do not count).
TEST(IndexPage, PassesTidyWithoutErrors) {
  if (std::system("command -v tidy >/dev/null 2>&1") != 0) GTEST_SKIP() << "tidy is not installed";
  TTempFolder folder;
  const std::string path = folder.Write(
      "index.html",
      IndexText({"Caf\xC3\xA9 & <more>",
                 "Ann",
                 240,
                 {{"my #1 photo.jpg", true, 240, 160}, {"scan.tif", false}, {"100%.png", true, 90, 240}}}));
  const std::string report = folder / "report.txt";
  // With -e and -q tidy reports only what it finds. It exits with 1 for warnings and 2 for errors,
  // hence the limit below.
  const int status = std::system(("tidy -e -q " + path + " >" + report + " 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_LT(WEXITSTATUS(status), 2) << TTempFolder::Read(report);
  EXPECT_EQ(TTempFolder::Read(report).find("Error"), std::string::npos) << TTempFolder::Read(report);
}

}  // namespace
