#pragma once
// Removes what an earlier album left that the new one does not write
// (LeftOvers.h), after the new pages: each file that is still as the album
// wrote it, then the thumbnail folder once nothing is left in it. A file
// that cannot be removed raises the remove error with the system's reason.
#include <string>

#include "album/AlbumFolder.h"
#include "album/AlbumProgress.h"
#include "album/LeftOvers.h"
#include "album/RecordWriter.h"

class TCleanUp {
public:
  TCleanUp(const TAlbumFolder& folder, TRecordWriter& record, TAlbumProgress& progress)
      : FFolder(folder), FRecord(record), FProgress(progress) {}

  void Remove(const TLeftOvers& leftOvers) const;

private:
  void RemoveFile(const std::string& name) const;
  void RemoveThumbnailFolderIfEmpty() const;

  const TAlbumFolder& FFolder;
  TRecordWriter& FRecord;
  TAlbumProgress& FProgress;
};
