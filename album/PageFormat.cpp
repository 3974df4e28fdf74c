#include "PageFormat.h"

#include "PageText.h"

namespace {

void AddHead(TStrings& lines, const std::string& title) {
  lines.Add("<HTML><HEAD><TITLE>" + title + "</TITLE>");
  lines.Add("<META NAME=\"GENERATOR\" CONTENT=\"Velumbra by Orvanne\">");
  lines.Add("</HEAD>");
  lines.Add("<BODY BGCOLOR=\"#c4c4c4\">");
}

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
  lines.Add("<IMG SRC=\"" + PercentEncode(pictureName) + "\" ALIGN=\"BOTTOM\" BORDER=\"0\"></FONT></B></CENTER>");
  lines.Add("</BODY></HTML>");
}

}  // namespace

std::string PageFileName(int number) { return "page" + std::to_string(number) + ".html"; }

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
