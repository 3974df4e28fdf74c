#pragma once
// Old files of a folder that new ones may be written into instead of new
// inodes. A page that replaces an older one leaves the older one under the
// hidden temporary name the two entries were exchanged through; when that
// file has no other name (no backup links it) and no other opener (a lease
// on it is granted only then), nothing but this process can ever see it
// again, so the next page may be written into it. That spares the file
// system a new inode and the freeing of the old one's blocks, which made a
// title change of a large album cost more than its first creation. The
// spares still held at the end are removed.
#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/FolderHandle.h"

class TSpareFiles {
public:
  struct TSpare {
    int Handle = -1;   // open for reading and writing, at its start
    std::string Name;  // its temporary name in the folder
    off_t Size = 0;
  };

  // The most held at once, each with its descriptor: as many pages as the
  // run's thread may name in a row before the workers make the next ones
  // (the run keeps these descriptors free besides its files in flight).
  static constexpr std::size_t MostHeld = 64;

  explicit TSpareFiles(const TFolderHandle& folder) : FFolder(folder) {}
  ~TSpareFiles();
  TSpareFiles(const TSpareFiles&) = delete;
  TSpareFiles& operator=(const TSpareFiles&) = delete;

  std::optional<TSpare> Take();
  // False when enough are held already: the caller removes the file itself.
  bool Keep(TSpare spare);
  // Removes a spare taken and not used, with its name while the name still
  // holds it.
  void Discard(const TSpare& spare) const;

private:
  const TFolderHandle& FFolder;
  std::mutex FMutex;
  std::vector<TSpare> FSpares;
};
