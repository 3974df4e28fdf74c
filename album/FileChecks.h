#pragma once
// The checks a run makes of its files before it writes the first: the dry run
// makes them all and writes nothing (DryRun.h), the writer the one of the
// folder (AlbumWriter.h). Each raises what the run would meet at that file.
#include "album/AlbumFolder.h"
#include "album/AlbumPlan.h"
#include "album/AlbumProgress.h"
#include "album/AlbumSteps.h"

class TFileChecks {
public:
  TFileChecks(const TAlbumFolder& folder, const TAlbumSteps& steps) : FFolder(folder), FSteps(steps) {}

  // A folder the run cannot write into fails at the first file the run would
  // write, told started, before anything is written.
  void CheckWritable(TAlbumProgress& progress) const;
  // An arrow or picture that is written: its source opens and its name can
  // be used.
  void CheckCopy(const TAlbumStep& step) const;
  // A thumbnail that is written: its picture opens, and, in a thumbnail
  // folder that stands, its name can be used.
  void CheckThumbnail(const TAlbumStep& step) const;

private:
  [[noreturn]] void FailCopy(const TAlbumFile& file, int error, TAlbumProgress& progress) const;

  const TAlbumFolder& FFolder;
  const TAlbumSteps& FSteps;
};
