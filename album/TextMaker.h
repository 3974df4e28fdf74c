#pragma once
// Writes a page or the index: the text goes into a new file, unnamed, on a
// worker, and is named on the run's thread (OrderedJobs.h). A text with the
// very bytes of the album's file at its name is not written at all, so a run
// that changes nothing writes nothing (no new inode, no new time, nothing
// for a mirror to fetch).
#include <string>
#include <string_view>

#include "album/AlbumFolder.h"
#include "album/AlbumPlan.h"
#include "album/FileNamer.h"
#include "album/OrderedJobs.h"

// Keep when the album's file at the name already holds exactly `text`, the
// planned action otherwise.
TFileAction TextAction(const TPlannedPage& planned, std::string_view text);

class TTextMaker {
public:
  TTextMaker(const TAlbumFolder& folder, const TAlbumPlan& plan, const TFileNamer& namer)
      : FFolder(folder), FPlan(plan), FNamer(namer) {}

  TOrderedJobs::TName Make(const std::string& name, const TPlannedPage& planned, const std::string& text,
                           std::string_view made) const;

private:
  const TAlbumFolder& FFolder;
  const TAlbumPlan& FPlan;
  const TFileNamer& FNamer;
};
