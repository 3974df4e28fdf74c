/*
 * Writes album pages as lines of HTML and reads a picture's name back from a saved page. Both
 * directions share the constants below, and the reader finds its lines by position: the generator
 * line second from the top, the picture line second from the bottom. Moving or adding lines in the
 * writer therefore has to be matched in PictureNameOfPage.
 */
#include "album/PageFormat.h"

#include "album/PageText.h"

#include <vector>

namespace {

// Compared whole when a page is read back, so changing this text makes pages saved with the old
// one unrecognized.
constexpr std::string_view GeneratorLine = "<META NAME=\"GENERATOR\" CONTENT=\"Velumbra by Orvanne\">";
constexpr std::string_view PictureLineStart = "<IMG SRC=\"";
constexpr std::string_view PictureLineEnd = "\" ALIGN=\"BOTTOM\" BORDER=\"0\"></FONT></B></CENTER>";

void AddHead(TStrings& lines, const std::string& title) {
  lines.Add("<HTML><HEAD><TITLE>" + title + "</TITLE>");
  lines.Add(std::string(GeneratorLine));
  lines.Add("</HEAD>");
  lines.Add("<BODY BGCOLOR=\"#c4c4c4\">");
}

// Needs number to be at least 1, since page 0 would link to page-1.html.
void AddPreviousLink(TStrings& lines, int number) {
  lines.Add("<P><CENTER><A HREF=\"" + PageFileName(number - 1) +
            "\"><IMG SRC=\"left.bmp\" WIDTH=\"49\" HEIGHT=\"32\" ALIGN=\"LEFT\" BORDER=\"0\" "
            "NATURALSIZEFLAG=\"3\"></A>");
}

void AddBody(TStrings& lines, const std::string& nextLink, const std::string& title, const std::string& author,
             const std::string& pictureName) {
  lines.Add("<P><CENTER>" + nextLink + "<B><FONT FACE=\"Arial\">" + title + "</FONT></B></CENTER></P>");
  lines.Add("<P><CENTER><B><FONT FACE=\"Arial\">By: " + author);
  lines.Add("<p></p>");
  lines.Add(std::string(PictureLineStart) + PercentEncode(pictureName) + std::string(PictureLineEnd));
  lines.Add("</BODY></HTML>");
}

}  // namespace

std::string PageFileName(int number) { return "page" + std::to_string(number) + ".html"; }

// With Count 3, page 1 links to page2.html and page 2 gets an empty string.
std::string NextPageLink(const TPageValues& page) {
  if (page.Number >= page.Count - 1) return std::string();
  return "<A HREF=\"" + PageFileName(page.Number + 1) +
         "\"><IMG SRC=\"right.bmp\" WIDTH=\"49\" HEIGHT=\"32\" ALIGN=\"RIGHT\" BORDER=\"0\" "
         "NATURALSIZEFLAG=\"3\"></A>";
}

void AddPageLines(TStrings& lines, const TPageValues& page) {
  const std::string title = HtmlText(page.Title);
  AddHead(lines, title);
  if (page.Number >= 1) AddPreviousLink(lines, page.Number);
  AddBody(lines, NextPageLink(page), title, HtmlText(page.Author), page.PictureName);
}

namespace {

// The lines of a text split at CR LF, as pages are saved.
std::vector<std::string_view> PageLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find("\r\n");
    // Text after the last CR LF is dropped, so a page cut off before its final line end fails the
    // picture-line check.
    if (end == std::string_view::npos) break;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

bool IsFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::optional<std::string> PictureNameOfPage(std::string_view text) {
  const auto lines = PageLines(text);
  if (lines.size() < 9 || lines[1] != GeneratorLine) return std::nullopt;
  const std::string_view line = lines[lines.size() - 2];
  if (!line.starts_with(PictureLineStart) || !line.ends_with(PictureLineEnd)) return std::nullopt;
  auto name = PercentDecode(
      line.substr(PictureLineStart.size(), line.size() - PictureLineStart.size() - PictureLineEnd.size()));
  // Checked after decoding, so a %2F that turns into a slash is refused too.
  if (!name || !IsFileName(*name)) return std::nullopt;
  return name;
}
