#pragma once
// The modern album's index.html: the pages' header, then one tile per page
// in list order, its thumbnail (1x and, where made, 2x for sharp screens,
// loaded lazily) above its caption or name, the whole tile a link to its
// page.
#include <string>
#include <vector>

#include "album/AlbumValues.h"
#include "album/IndexPage.h"
#include "base/Strings.h"

struct TModernTile {
  TIndexTile Tile;
  bool HasDoubleThumbnail = false;  // thumbs/<DoubleThumbnailFileName> stands beside the 1x one
  std::string Caption;              // raw text; the picture's name when empty
};

struct TModernIndexValues {
  std::string Title;
  std::string Author;
  int ThumbnailSize = 240;
  std::vector<TModernTile> Tiles;  // tile n links to page<n>.html
  // In a tree of albums: the trail back up, and the sub-albums' tiles
  // before the pictures'.
  const TAlbumPlace* Place = nullptr;
};

void AddModernIndexLines(TStrings& lines, const TModernIndexValues& index);
