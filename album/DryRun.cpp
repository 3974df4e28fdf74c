#include "album/DryRun.h"

#include "album/IndexPage.h"
#include "base/StopRequest.h"

void TDryRun::Tell(TStrings& pageBuffer) const {
  FSteps.ForEach([&](const TAlbumStep& step) { TellStep(step, pageBuffer); });
}

void TDryRun::TellStep(const TAlbumStep& step, TStrings& pageBuffer) const {
  if (step.File.Kind == TFileKind::Page) FSteps.FillPage(pageBuffer, static_cast<int>(step.Item));
  CheckStop();
  FProgress.FileStarted(step.File);
  Check(step);
  FProgress.FileDone(step.File);
  TellTally(step.Tally, FProgress);
}

// What can be checked without writing: the pages, the index and the
// thumbnail folder are only told.
void TDryRun::Check(const TAlbumStep& step) const {
  if (step.Planned == nullptr || !Writes(step.File.Action)) return;
  if (step.File.Kind == TFileKind::Thumbnail)
    FChecks.CheckThumbnail(step);
  else
    FChecks.CheckCopy(step);
}

// The files the run would remove, and the thumbnail folder when nothing but
// those would be left in it.
void TDryRun::TellCleanUp(const TLeftOvers& leftOvers) const {
  for (const auto& stale : leftOvers.Files())
    if (TLeftOvers::StillTheAlbums(FFolder, stale)) TellRemoved({stale.Kind, {}, stale.Name, TFileAction::Remove});
  const TFolderHandle* thumbnails = FFolder.Thumbnails();
  if (leftOvers.ThumbnailFolder() && thumbnails != nullptr &&
      TLeftOvers::HoldsNothingBut(*thumbnails, leftOvers.Files()))
    TellRemoved({TFileKind::Folder, {}, ThumbnailFolderName, TFileAction::Remove});
}

void TDryRun::TellRemoved(const TAlbumFile& file) const {
  FProgress.FileStarted(file);
  FProgress.FileDone(file);
}
