#pragma once
// The files an earlier album left that the new one does not write (found
// with TAlbumRun::Clean, before anything is written): pages beyond its last,
// thumbnails and an index it no longer has, the thumbnail folder it no
// longer has, and copies no page shows any more.
#include <string>
#include <string_view>
#include <vector>

#include "album/AlbumFolder.h"
#include "album/AlbumPlan.h"
#include "album/AlbumProgress.h"
#include "base/FileIdentity.h"

class TLeftOvers {
public:
  struct TFile {
    TFileKind Kind;
    std::string Name;
    TFileIdentity File;
  };

  TLeftOvers() = default;
  TLeftOvers(const TAlbumFolder& folder, const TAlbumPlan& plan);

  const std::vector<TFile>& Files() const { return FFiles; }  // pages in page order, thumbnails, the index
  bool ThumbnailFolder() const { return FThumbnailFolder; }
  // The earlier album's copies that no page of the plan shows, sorted.
  std::vector<std::string> StaleCopies(const TAlbumPlan& plan) const;

  // Whether the file still is the one found, and the album's: one changed
  // since stays.
  static bool StillTheAlbums(const TAlbumFolder& folder, const TFile& file);

private:
  std::vector<TFile> FFiles;
  bool FThumbnailFolder = false;
  std::vector<std::string> FCopies;
};
