#pragma once
// The album page: one HTML page per picture, numbered from 0, with the title,
// the author, the picture and arrows to the previous and the next page. Lines
// keep their historical form (upper-case tags, unclosed paragraphs) except that
// link targets are the saved names, the picture reference is percent-encoded
// and the texts are HTML-escaped to plain ASCII.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/Strings.h"

struct TPageValues {
  int Number = 0;           // n, from 0
  int Count = 1;            // N, the number of pages of the album
  std::string Title;        // raw text, escaped when written
  std::string Author;       // raw text, escaped when written
  std::string PictureName;  // the picture's name in the album folder
};

// The arrows the pages show, copied beside them from the program folder.
inline constexpr std::array<const char*, 2> ArrowNames = {"left.bmp", "right.bmp"};

// "page<n>.html", the page's name in the album folder.
std::string PageFileName(int number);

// The link to page n + 1 through the right arrow; empty on the last page.
std::string NextPageLink(const TPageValues& page);

// Appends the page's lines (9 on page 0, 10 on the others) to the list.
void AddPageLines(TStrings& lines, const TPageValues& page);

// Reading an album back, as far as a later run needs it: whether a file's text
// is a page this program wrote (its generator line), and the name of the
// picture it shows. Nothing for any other text, or for a name that could not
// be a file in the album folder.
std::optional<std::string> PictureNameOfPage(std::string_view text);
