#pragma once
// The files of the listed pictures, known by identity (device and inode), so
// that nothing the album writes (an arrow, a copy, a page) can land on one of
// them, whatever path leads there: a picture is never emptied or changed.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AlbumPicture.h"

class TSourceFiles {
public:
  explicit TSourceFiles(const std::vector<TAlbumPicture>& pictures);

  // True when the path leads to one of the listed pictures.
  bool Contains(const std::string& path) const;

private:
  std::set<std::pair<std::uint64_t, std::uint64_t>> FFiles;
};
