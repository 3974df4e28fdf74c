#pragma once
// A tree of albums: one modern album for every folder of a source tree that
// holds pictures, or folders below it that do (SourceTree.h), at the same
// place under the album folder. Every album is an album of its own, with its
// own record and the same safe writing (AlbumAssembly.h); the albums are
// written children first, so that a parent's index shows each sub-album's
// cover (its first picture's thumbnail), name, number of photos and dates,
// and every page and index shows the trail back up to the top index.
//
// With TAlbumRun::Clean, the albums of folders gone from the source go too
// where every file in them is the album's own (GoneAlbums.h).
//
// The album folder is locked while the sub-albums are written, and the top
// album locks it itself. Each sub-album's folder is made under its parent's
// open folder, and a link or a file at its name stops the run, never followed.
#include <cstddef>
#include <string>
#include <vector>

#include "album/AlbumProgress.h"
#include "album/AlbumRun.h"
#include "album/GoneAlbums.h"
#include "album/PictureOrder.h"
#include "album/SourceTree.h"

struct TTreeValues {
  std::string Source;         // the tree of picture folders
  std::string Folder;         // the album folder; it must exist
  std::string Title;          // of the top album; a sub-album takes its folder's name
  std::string Author;         // of every album
  std::string ProgramFolder;  // as in TAlbumValues
  TPictureOrder Order = TPictureOrder::Date;
};

// Told of the run album by album.
class TTreeProgress {
public:
  virtual ~TTreeProgress() = default;
  // The album at that path below the album folder ("" for the top) begins;
  // returns what its run reports to, or nullptr.
  virtual TAlbumProgress* AlbumStarted(const std::string& /*albumPath*/, const std::string& /*folder*/,
                                       std::size_t /*pictures*/) {
    return nullptr;
  }
  virtual void AlbumDone() {}
  // A sub-album's folder was made, or would be in a dry run.
  virtual void FolderMade(const std::string& /*folder*/) {}
  // With TAlbumRun::Clean: an album whose source folder is gone went, or
  // stays for what it holds (GoneAlbums.h).
  virtual void AlbumGone(const TGoneAlbum& /*album*/) {}
};

struct TTreeSummary {
  std::size_t Albums = 0;
  std::size_t Pictures = 0;
  std::size_t SkippedFiles = 0;  // not pictures
  std::vector<TTreeWarning> Warnings;
};

// Whether two existing paths lead to the same folder.
bool SameFolder(const std::string& a, const std::string& b);

// Writes the tree; raises as CreateAlbum does, and EFCreateError for a
// sub-album folder that cannot be made or is not a folder of its own.
TTreeSummary CreateAlbumTree(const TTreeValues& values, TAlbumRun run, TTreeProgress& progress);
