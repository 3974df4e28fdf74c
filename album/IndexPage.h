#pragma once
// The album's index page, index.html: the title and the author as the pages
// show them, then one tile per page in list order, the picture's thumbnail
// (from the thumbs/ folder) linked to its page, or the picture's name where
// it has no thumbnail. Plain HTML and CSS, no script, plain ASCII like the
// pages: it works over file:// and from any web server, wraps its tiles to
// the width of a phone, and a screen reader reads the tiles as a list, in
// order, each by its picture's name.
#include <string>
#include <string_view>
#include <vector>

#include "base/Strings.h"

struct TIndexTile {
  std::string PictureName;  // the picture's name in the album folder
  bool HasThumbnail = false;
  int ThumbnailWidth = 0;  // as written
  int ThumbnailHeight = 0;
};

struct TIndexValues {
  std::string Title;              // raw text, escaped when written
  std::string Author;             // raw text, escaped when written
  int ThumbnailSize = 240;        // the box the thumbnails fit in: the size of a tile
  std::vector<TIndexTile> Tiles;  // tile n links to page<n>.html
};

inline constexpr std::string_view IndexFileName = "index.html";
inline constexpr std::string_view ThumbnailFolderName = "thumbs";
// Whether an album name is one in the thumbnail folder, "thumbs/<name>".
inline bool IsThumbnailName(std::string_view name) {
  return name.size() > ThumbnailFolderName.size() && name.starts_with(ThumbnailFolderName) &&
         name[ThumbnailFolderName.size()] == '/';
}

// The name of a picture's thumbnail in the thumbs/ folder: the picture's
// album name with ".jpg" added, so thumbnails are as distinct as the album's
// names, letter case ignored. A name that would pass the limit of 255 bytes
// keeps the start of the picture's name, cut at a character boundary, and
// adds "~" and eight hex digits of a hash of the whole name.
std::string ThumbnailFileName(std::string_view pictureName);

// The name of the modern index's thumbnail at twice the size, for sharp
// screens: "@2x.jpeg" in place of ".jpg", so it is never the name of
// another picture's thumbnail, shortened the same way.
std::string DoubleThumbnailFileName(std::string_view pictureName);

// Twice the thumbnail size, or 0 where that passes what the thumbnailer makes.
int DoubleThumbnailSize(int thumbnailSize);

// Appends the index page's lines to the list.
void AddIndexLines(TStrings& lines, const TIndexValues& index);
