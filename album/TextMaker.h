#pragma once
// Writes a page or the index: the text goes into a new file, unnamed, on a
// worker, and is named on the run's thread (OrderedJobs.h).
#include <string>
#include <string_view>

#include "album/AlbumFolder.h"
#include "album/AlbumPlan.h"
#include "album/FileNamer.h"
#include "album/OrderedJobs.h"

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
