/*
 * Pins down the HTML of an album page byte by byte, and the way back from a page to its picture's
 * name. Values go in as page number, page count, title, author and picture name; PageLines returns
 * the lines for checks by index, PageText the joined text for whole comparisons. Full pages are
 * compared first, then links and line counts across album sizes, then escaping. The tests for
 * reading back feed generated pages, and altered versions of them, to PictureNameOfPage.
 */
#include "album/PageFormat.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/StringList.h"

namespace {

// Everything that follows the page's file name in a link, starting with the quote that closes
// HREF. A test puts the opening tag and the name in front.
const std::string PreviousLinkTail =
    "\"><IMG SRC=\"left.bmp\" WIDTH=\"49\" HEIGHT=\"32\" ALIGN=\"LEFT\" BORDER=\"0\" NATURALSIZEFLAG=\"3\"></A>";
const std::string NextLinkTail =
    "\"><IMG SRC=\"right.bmp\" WIDTH=\"49\" HEIGHT=\"32\" ALIGN=\"RIGHT\" BORDER=\"0\" NATURALSIZEFLAG=\"3\"></A>";

std::vector<std::string> PageLines(const TPageValues& page) {
  TStringList list;
  AddPageLines(list, page);
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// Text() ends every line with CR LF, the last one included, as the expected strings show.
std::string PageText(const TPageValues& page) {
  TStringList list;
  AddPageLines(list, page);
  return list.Text();
}

TEST(PageFormat, SinglePageBytes) {
  EXPECT_EQ(PageText({0, 1, "Holiday", "Ann", "beach.jpg"}),
            "<HTML><HEAD><TITLE>Holiday</TITLE>\r\n"
            "<META NAME=\"GENERATOR\" CONTENT=\"Velumbra by Orvanne\">\r\n"
            "</HEAD>\r\n"
            "<BODY BGCOLOR=\"#c4c4c4\">\r\n"
            "<P><CENTER><B><FONT FACE=\"Arial\">Holiday</FONT></B></CENTER></P>\r\n"
            "<P><CENTER><B><FONT FACE=\"Arial\">By: Ann\r\n"
            "<p></p>\r\n"
            "<IMG SRC=\"beach.jpg\" ALIGN=\"BOTTOM\" BORDER=\"0\"></FONT></B></CENTER>\r\n"
            "</BODY></HTML>\r\n");
}

// Page 1 of 3 links back to page0 and on to page2. The link back has a line of its own, while the
// link on shares the title's line; that is why a middle page has one line more than the first, not
// two.
TEST(PageFormat, MiddlePageBytes) {
  EXPECT_EQ(PageText({1, 3, "Holiday", "Ann", "beach.jpg"}),
            "<HTML><HEAD><TITLE>Holiday</TITLE>\r\n"
            "<META NAME=\"GENERATOR\" CONTENT=\"Velumbra by Orvanne\">\r\n"
            "</HEAD>\r\n"
            "<BODY BGCOLOR=\"#c4c4c4\">\r\n"
            "<P><CENTER><A HREF=\"page0.html" +
                PreviousLinkTail +
                "\r\n"
                "<P><CENTER><A HREF=\"page2.html" +
                NextLinkTail +
                "<B><FONT FACE=\"Arial\">Holiday</FONT></B></CENTER></P>\r\n"
                "<P><CENTER><B><FONT FACE=\"Arial\">By: Ann\r\n"
                "<p></p>\r\n"
                "<IMG SRC=\"beach.jpg\" ALIGN=\"BOTTOM\" BORDER=\"0\"></FONT></B></CENTER>\r\n"
                "</BODY></HTML>\r\n");
}

// Every page of albums of 1, 2, 3 and 11 pictures: 9 lines on page 0 and 10
// on the others, a link back from every page but the first and a link on from
// every page but the last, with the saved names as targets.
TEST(PageFormat, LinksAndLineCountsForEveryPage) {
  for (const int count : {1, 2, 3, 11}) {
    for (int n = 0; n < count; ++n) {
      SCOPED_TRACE("page " + std::to_string(n) + " of " + std::to_string(count));
      const auto lines = PageLines({n, count, "T", "A", "p.jpg"});
      // ASSERT instead of EXPECT, because the indexes used below would run past the end of a
      // shorter page.
      ASSERT_EQ(lines.size(), n == 0 ? 9u : 10u);
      // The link back takes index 4 on every page but the first and pushes the title line to index
      // 5.
      const std::string& titleLine = lines[n == 0 ? 4 : 5];
      if (n > 0) {
        EXPECT_EQ(lines[4], "<P><CENTER><A HREF=\"page" + std::to_string(n - 1) + ".html" + PreviousLinkTail);
      }
      // With 11 pictures, page 9 expects a link to page10.html and page 10 expects none; with one
      // picture, page 0 already has none.
      const std::string next =
          n < count - 1 ? "<A HREF=\"page" + std::to_string(n + 1) + ".html" + NextLinkTail : std::string();
      EXPECT_EQ(titleLine, "<P><CENTER>" + next + "<B><FONT FACE=\"Arial\">T</FONT></B></CENTER></P>");
    }
  }
}

TEST(PageFormat, TwoDigitNumbers) {
  EXPECT_EQ(PageFileName(0), "page0.html");
  EXPECT_EQ(PageFileName(12), "page12.html");
  // The step from 10 to 9 changes the number of digits, as does the step from 9 to 10 below. Names
  // carry no leading zeros.
  EXPECT_EQ(PageLines({10, 11, "", "", "x"})[4], "<P><CENTER><A HREF=\"page9.html" + PreviousLinkTail);
  EXPECT_EQ(NextPageLink({9, 11, "", "", "x"}), "<A HREF=\"page10.html" + NextLinkTail);
  // On the last page the link is an empty string, so it can be put in front of the title without a
  // check.
  EXPECT_EQ(NextPageLink({10, 11, "", "", "x"}), "");
}

TEST(PageFormat, EmptyTitleAndAuthor) {
  // Empty texts leave their tags in place, so no line is dropped and the indexes stay the same.
  const auto lines = PageLines({0, 1, "", "", "p.jpg"});
  EXPECT_EQ(lines[0], "<HTML><HEAD><TITLE></TITLE>");
  EXPECT_EQ(lines[4], "<P><CENTER><B><FONT FACE=\"Arial\"></FONT></B></CENTER></P>");
  EXPECT_EQ(lines[5], "<P><CENTER><B><FONT FACE=\"Arial\">By: ");
}

// The escaping itself is PageText's; the page escapes the title in both its
// places and the author.
TEST(PageFormat, TextsAreEscapedToAscii) {
  // The single byte E9 is not valid UTF-8, so it is read as Latin-1, where it is character 233.
  const auto lines = PageLines({0, 1, "Tom & Jerry", "Jos\xe9", "p.jpg"});
  EXPECT_EQ(lines[0], "<HTML><HEAD><TITLE>Tom &amp; Jerry</TITLE>");
  EXPECT_EQ(lines[4], "<P><CENTER><B><FONT FACE=\"Arial\">Tom &amp; Jerry</FONT></B></CENTER></P>");
  EXPECT_EQ(lines[5], "<P><CENTER><B><FONT FACE=\"Arial\">By: Jos&#233;");
}

// The encoding itself is PageText's; the page puts the encoded name in line 9.
TEST(PageFormat, PictureNameIsPercentEncoded) {
  EXPECT_EQ(PageLines({0, 1, "", "", "my photo #1.jpg"})[7],
            "<IMG SRC=\"my%20photo%20%231.jpg\" ALIGN=\"BOTTOM\" BORDER=\"0\"></FONT></B></CENTER>");
}

// A later run reads back which picture a page shows, and only from pages this
// program wrote.
TEST(PageFormat, PictureNameOfPageReadsOurPagesBack) {
  // The names include ones that need encoding, such as blanks, # and %, and "..a", which begins
  // like a folder step but is an ordinary file name.
  for (const std::string name : {"a.jpg", "x (2).jpg", "caf\xc3\xa9 #1 100%.jpg", "..a", "A.JPG"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PictureNameOfPage(PageText({0, 1, "T", "A", name})), name);
    // A page in the middle also holds the images of the two arrow links, which come before the
    // picture. The reader must not return left.bmp or right.bmp.
    EXPECT_EQ(PictureNameOfPage(PageText({3, 9, "T", "A", name})), name);
  }
  const std::string page = PageText({0, 1, "T", "A", "a.jpg"});
  const struct {
    const char* What;
    std::string Text;
  } foreign[] = {
      {"no generator line",
       "<HTML>\r\n<META NAME=\"GENERATOR\" CONTENT=\"other\">\r\n" + page.substr(page.find("</HEAD>"))},
      {"line breaks of another system",
       [&] {
         // Each pass turns one CR LF into a bare LF and searches again from the start; the loop
         // ends because a replaced break no longer matches.
         std::string text = page;
         for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
         return text;
       }()},
      {"cut short", page.substr(0, page.size() / 2)},
      {"a folder step", PageText({0, 1, "T", "A", "../a.jpg"})},
      {"the folder itself", PageText({0, 1, "T", "A", ".."})},
      {"empty", ""},
  };
  // A result is used as a name inside the album folder, so a name that leads out of it, like
  // "../a.jpg" or "..", is refused even on a page that is otherwise in the right form.
  for (const auto& c : foreign) EXPECT_EQ(PictureNameOfPage(c.Text), std::nullopt) << c.What;
}

TEST(PageFormat, PagesArePlainAscii) {
  const std::string text = PageText({1, 2, "\xe6\x97\x85", "\xff\xfe", "\xe6\x97\x85.jpg"});
  // Where char is signed, a byte such as E6 is negative and would pass a plain comparison with
  // 0x80, hence the cast.
  for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
}

}  // namespace
