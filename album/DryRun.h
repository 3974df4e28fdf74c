#pragma once
// A run that writes nothing (TAlbumRun::DryRun): it reads the steps of the
// plan (AlbumSteps.h) and tells each file as the run would treat it, after
// the checks the run makes before it writes (FileChecks.h), and the earlier
// album's files the run would remove (LeftOvers.h). The page buffer is
// filled with each page as it is told.
#include "album/AlbumFolder.h"
#include "album/AlbumProgress.h"
#include "album/AlbumSteps.h"
#include "album/FileChecks.h"
#include "album/LeftOvers.h"
#include "base/Strings.h"

class TDryRun {
public:
  TDryRun(const TAlbumFolder& folder, const TAlbumSteps& steps, const TFileChecks& checks, TAlbumProgress& progress)
      : FFolder(folder), FSteps(steps), FChecks(checks), FProgress(progress) {}

  void Tell(TStrings& pageBuffer) const;
  void TellCleanUp(const TLeftOvers& leftOvers) const;

private:
  void TellStep(const TAlbumStep& step, TStrings& pageBuffer) const;
  void Check(const TAlbumStep& step) const;
  void TellRemoved(const TAlbumFile& file) const;

  const TAlbumFolder& FFolder;
  const TAlbumSteps& FSteps;
  const TFileChecks& FChecks;
  TAlbumProgress& FProgress;
};
