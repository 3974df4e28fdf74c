#include "album/CleanUp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "album/AlbumErrors.h"
#include "album/IndexPage.h"
#include "album/WebExtras.h"

void TCleanUp::Remove(const TLeftOvers& leftOvers) const {
  for (const auto& stale : leftOvers.Files()) {
    if (!TLeftOvers::StillTheAlbums(FFolder, stale)) continue;
    const TAlbumFile file{stale.Kind, {}, stale.Name, TFileAction::Remove};
    FProgress.FileStarted(file);
    RemoveFile(stale.Name);
    FProgress.FileDone(file);
  }
  if (leftOvers.ThumbnailFolder()) RemoveThumbnailFolderIfEmpty();
}

void TCleanUp::RemoveFile(const std::string& name) const {
  const bool thumbnail = IsThumbnailName(name);
  const TFolderHandle& folder = thumbnail ? *FFolder.Thumbnails() : FFolder.Handle();
  const std::string inFolder(thumbnail ? NameInThumbnailFolder(name) : name);
  if (unlinkat(folder.Handle(), inFolder.c_str(), 0) != 0) throw RemoveError(FFolder, name, errno);
  FRecord.Gone(name);
}

// The album's thumbnail folder goes once nothing is left in it. A file anyone
// put there, even now, keeps it: the system refuses to remove a folder that
// is not empty, and then nothing is told.
void TCleanUp::RemoveThumbnailFolderIfEmpty() const {
  if (FFolder.Thumbnails() == nullptr) return;
  const std::string name(ThumbnailFolderName);
  const bool removed = unlinkat(FFolder.Handle().Handle(), name.c_str(), AT_REMOVEDIR) == 0;
  const int error = errno;
  if (!removed && (error == ENOTEMPTY || error == EEXIST)) return;
  const TAlbumFile file{TFileKind::Folder, {}, name, TFileAction::Remove};
  FProgress.FileStarted(file);
  if (!removed) throw RemoveError(FFolder, name, error);
  FRecord.Gone(name);
  FProgress.FileDone(file);
}
