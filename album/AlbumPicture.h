#pragma once
// Where each listed picture goes in the album folder. Every entry gets a name
// of its own there: a picture whose file-name part is already taken, by an
// earlier picture from another source or by a file the album writes itself
// (left.bmp, right.bmp, page<n>.html), becomes "name (2).ext", "name (3).ext",
// ..., the first name still free. The same path listed twice is one source:
// it is copied once and every entry of it refers to that copy.
#include <string>
#include <vector>

struct TAlbumPicture {
  std::string Source;  // the path as listed
  std::string Name;    // its file name in the album folder
  bool Copy = true;    // false for a repeat of a source listed earlier
};

std::vector<TAlbumPicture> PlanAlbumPictures(const std::vector<std::string>& paths);
