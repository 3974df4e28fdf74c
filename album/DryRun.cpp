#include "album/DryRun.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string_view>
#include <unordered_set>
#include <vector>

#include "album/IndexPage.h"
#include "album/TextMaker.h"
#include "album/WebExtras.h"
#include "base/FolderHandle.h"
#include "base/StopRequest.h"

namespace {

// Whether the thumbnail folder would hold nothing once the thumbnails among
// `going` went; false when it cannot be read.
bool HoldsNothingBut(const TFolderHandle& thumbnails, const std::vector<TLeftOvers::TFile>& going) {
  std::unordered_set<std::string_view> names;
  for (const auto& file : going)
    if (IsThumbnailName(file.Name)) names.insert(NameInThumbnailFolder(file.Name));
  const int fd = openat(thumbnails.Handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = fd >= 0 ? fdopendir(fd) : nullptr;
  if (entries == nullptr) {
    if (fd >= 0) close(fd);
    return false;
  }
  bool empty = true;
  while (const dirent* entry = readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != ".." && !names.contains(name)) empty = false;
  }
  closedir(entries);
  return empty;
}

}  // namespace

void TDryRun::Tell(TStrings& pageBuffer) const {
  FSteps.ForEach([&](const TAlbumStep& step) { TellStep(step, pageBuffer); });
}

// A page is told as the run treats it: kept when its text is unchanged. The
// index is told as planned, as its tiles need the thumbnails the run makes.
void TDryRun::TellStep(const TAlbumStep& step, TStrings& pageBuffer) const {
  TAlbumFile file = step.File;
  if (step.File.Kind == TFileKind::Page) {
    FSteps.FillPage(pageBuffer, static_cast<int>(step.Item));
    file.Action = TextAction(*step.Page, pageBuffer.Text());
  }
  CheckStop();
  FProgress.FileStarted(file);
  Check(step);
  FProgress.FileDone(file);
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
  if (leftOvers.ThumbnailFolder() && thumbnails != nullptr && HoldsNothingBut(*thumbnails, leftOvers.Files()))
    TellRemoved({TFileKind::Folder, {}, ThumbnailFolderName, TFileAction::Remove});
}

void TDryRun::TellRemoved(const TAlbumFile& file) const {
  FProgress.FileStarted(file);
  FProgress.FileDone(file);
}
