#pragma once
// The modern album's page: valid HTML5 that fits any screen. The title as
// the heading with the page's place ("3 of 27"), the links to the previous
// page, the index and the next page, the picture scaled to the window, and under it
// its caption, description, date taken and camera. Text is HTML-escaped and
// names percent-encoded as on the classic pages (PageText.h), so a page is
// plain ASCII too.
#include <span>
#include <string>
#include <string_view>

#include "album/ModernFacts.h"
#include "base/Strings.h"

struct TModernPageValues {
  int Number = 0;  // n, from 0
  int Count = 1;   // N, the number of pages of the album
  std::string Title;
  std::string Author;
  std::string PictureName;  // the picture's name in the album folder
  TModernFacts Facts;
};

// The heading and the title element of an album without a title.
inline constexpr std::string_view UntitledAlbum = "Photo album";

// "Title – caption (3 of 27)", as raw text.
std::string ModernPageTitle(const TModernPageValues& page);

struct TAlbumPlace;
// Appends the page's lines to the list; in a tree of albums, with the trail
// back up under the heading.
void AddModernPageLines(TStrings& lines, const TModernPageValues& page, const TAlbumPlace* place = nullptr);

// The trail of an album of a tree ("Home › 2026 › Rome"), each step a link
// but the album's own, which links to its index from a page.
void AddTreeTrail(TStrings& lines, const TAlbumPlace& place, bool onPage);

// The lines both modern pages and the index start with, up to the style's
// end, and the heading after <body>, with the author and a page's place
// ("3 of 27") under the title.
void AddModernHead(TStrings& lines, const std::string& title, std::span<const std::string_view> style);
void AddModernHeader(TStrings& lines, const std::string& title, const std::string& author,
                     const std::string& place = {});

struct TAlbumValues;
struct TAlbumPlan;
// Page n of a planned modern album, with its picture's facts read.
TModernPageValues ModernPageValues(const TAlbumValues& values, const TAlbumPlan& plan, int n);
// What listed picture i's page tells of it: from the run's facts where the
// plan has them (AlbumPictures.h), and its sidecar.
TModernFacts PictureFacts(const TAlbumValues& values, const TAlbumPlan& plan, std::size_t i, bool webCopy);
