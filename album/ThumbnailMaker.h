#pragma once
// Makes the thumbnail folder and the thumbnails of an index run: a thumbnail
// on a worker, named on the run's thread (OrderedJobs.h), and the folder on
// the run's thread once every copy is told. It keeps the size of every
// thumbnail made or kept, for the index's tiles.
#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "album/AlbumFolder.h"
#include "album/AlbumPlan.h"
#include "album/AlbumProgress.h"
#include "album/AlbumValues.h"
#include "album/FileNamer.h"
#include "album/OrderedJobs.h"
#include "album/RecordWriter.h"
#include "base/FolderHandle.h"
#include "imaging/BoxReducer.h"

class TThumbnailMaker {
public:
  TThumbnailMaker(const TAlbumFolder& folder, const TAlbumPlan& plan, const TWebOptions& web, const TFileNamer& namer,
                  TRecordWriter& record, TAlbumProgress& progress, bool strict);

  // The thumbnail of listed entry i, made unnamed from its picture; the step
  // returned names it and keeps its size. A picture that is no longer one a
  // thumbnail can be made of gets none: its tile shows its name. Unless
  // strict, so does a picture that does not decode, and one cut short or
  // corrupt shows what decodes; the step tells of the damage.
  TOrderedJobs::TName Make(std::size_t i, const std::string& path, const TPlannedFile& planned);
  // A thumbnail kept as it stands.
  void Keep(std::size_t i, const TPictureSize& size);
  void MakeFolder();

  // Per planned thumbnail (TAlbumPlan::Thumbnails): its size, as made or kept.
  const std::vector<std::optional<TPictureSize>>& Sizes() const { return FSizes; }

private:
  std::unique_ptr<TFolderHandle> NewFolder(const std::string& name, struct stat& made) const;
  int OpenWebCopyOfOtherKind(std::size_t i, int source, const struct stat& picture) const;

  const TAlbumFolder& FFolder;
  const TAlbumPlan& FPlan;
  const TFileNamer& FNamer;
  TRecordWriter& FRecord;
  TAlbumProgress& FProgress;
  const bool FStrict;
  // The record's words for the thumbnails and the double ones; the naming
  // step views them.
  const std::string FSingleMade;
  const std::string FDoubleMade;
  std::vector<std::optional<TPictureSize>> FSizes;
};
