#include "album/ThumbnailMaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>

#include "album/AlbumErrors.h"
#include "album/AlbumRecord.h"
#include "album/FileCopier.h"
#include "album/IndexPage.h"
#include "album/WebExtras.h"
#include "base/Exceptions.h"
#include "base/FileHandle.h"
#include "base/NewFile.h"
#include "base/StopRequest.h"
#include "imaging/PictureTooLarge.h"
#include "imaging/Thumbnailer.h"

TThumbnailMaker::TThumbnailMaker(const TAlbumFolder& folder, const TAlbumPlan& plan, const TWebOptions& web,
                                 const TFileNamer& namer, TRecordWriter& record, TAlbumProgress& progress, bool strict)
    : FFolder(folder),
      FPlan(plan),
      FNamer(namer),
      FRecord(record),
      FProgress(progress),
      FStrict(strict),
      FSingleMade(ThumbnailMadeWord(web.ThumbnailSize)),
      FDoubleMade(ThumbnailMadeWord(DoubleThumbnailSize(web.ThumbnailSize))),
      FSizes(plan.Index ? plan.Thumbnails.size() : 0) {}

TOrderedJobs::TName TThumbnailMaker::Make(std::size_t i, const std::string& path, const TPlannedFile& planned) {
  assert(i < FSizes.size() && Writes(planned.Action));
  CheckStop();
  assert(FFolder.Thumbnails() != nullptr);  // made, or kept, before the first thumbnail
  struct stat before {};
  const TFileHandle source(OpenCopySource(path, &before));
  auto thumbnail = std::make_shared<TNewFile>(*FFolder.Thumbnails(), std::string(NameInThumbnailFolder(planned.Name)),
                                              NameUseOf(planned), &FPlan.Sources, ReplacedBy(planned));
  if (thumbnail->Handle() < 0) throw CreateErrorEx(FFolder, planned.Name, thumbnail->Error());
  const int box = FPlan.Thumbnails[i].Box;
  const TFileHandle webCopy(OpenWebCopyOfOtherKind(i, source.Get(), before));
  std::string damage;
  std::optional<TPictureSize> size;
  try {
    size = WriteThumbnail(webCopy.Get() >= 0 ? webCopy.Get() : source.Get(), thumbnail->Handle(), box,
                          FStrict ? nullptr : &damage);
  } catch (const EInvalidGraphic& error) {
    if (FStrict) throw;
    // A double thumbnail's picture was told of with its single one.
    if (i >= FPlan.Pictures.size()) return {};
    if (dynamic_cast<const EPictureTooLarge*>(&error) != nullptr)
      return [this, path, problem = error.Message()] { FProgress.PictureTooLarge(path, problem); };
    return [this, path, problem = error.Message()] { FProgress.PictureDamaged(path, problem, false); };
  }
  if (!size) return {};
  struct stat written {};
  if (fstat(thumbnail->Handle(), &written) != 0) throw CreateErrorEx(FFolder, planned.Name, errno);
  CheckPictureUnchanged(path, source.Get(), before);
  const TDigestValue digest = FNamer.DigestOfWritten(*thumbnail, planned.Name);
  TOrderedJobs::TName name = FNamer.Naming(std::move(thumbnail), planned.Name, written, TFileStamp::Of(before),
                                           i < FPlan.Pictures.size() ? FSingleMade : FDoubleMade, digest);
  if (i >= FPlan.Pictures.size()) damage.clear();
  return [this, i, size = *size, name = std::move(name), path, damage = std::move(damage)] {
    name();
    FSizes[i] = size;
    if (!damage.empty()) FProgress.PictureDamaged(path, damage, true);
  };
}

// A picture of another kind than JPEG that went in as a JPEG web copy (a
// HEIC) is decoded once: its thumbnail comes from the web copy, which the
// JPEG library reads at a fraction of its size. -1 for any other picture.
// The JPEG web copy of a picture of another kind, when it is already made
// from this very picture: it takes the picture's modification time, and a
// copy that another core is still making, or an earlier run's copy of an
// older picture, does not have it. Otherwise the picture itself is decoded.
int TThumbnailMaker::OpenWebCopyOfOtherKind(std::size_t i, int source, const struct stat& picture) const {
  const TPlannedFile& planned = FPlan.Pictures[i % FPlan.Pictures.size()];
  if (!planned.WebCopy || PictureKindOf(source) == TPictureKind::Jpeg) return -1;
  const int copy =
      openat(FFolder.Handle().Handle(), planned.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat made {};
  if (copy >= 0 && fstat(copy, &made) == 0 && S_ISREG(made.st_mode) && made.st_uid == geteuid() &&
      made.st_mtim.tv_sec == picture.st_mtim.tv_sec && made.st_mtim.tv_nsec == picture.st_mtim.tv_nsec)
    return copy;
  if (copy >= 0) close(copy);
  return -1;
}

void TThumbnailMaker::Keep(std::size_t i, const TPictureSize& size) {
  assert(i < FSizes.size());
  FSizes[i] = size;
}

// The folder is made under a temporary name, recorded as pending, and
// renamed in without replacing whatever took its name meanwhile: a run
// stopped on the way leaves either the recorded folder or an empty
// temporary one, which the next run removes. Where renaming cannot refuse
// to replace (FUSE), the folder is made under its name and recorded at once.
void TThumbnailMaker::MakeFolder() {
  const int album = FFolder.Handle().Handle();
  const std::string name(ThumbnailFolderName);
  const std::string temporary = TNewFile::TemporaryName();
  struct stat made {};
  auto folder = NewFolder(temporary, made);
  FRecord.Pending(name, made, {}, MadeAsFolder);
  if (renameat2(album, temporary.c_str(), album, name.c_str(), RENAME_NOREPLACE) != 0) {
    const int error = errno;
    folder.reset();
    unlinkat(album, temporary.c_str(), AT_REMOVEDIR);
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) throw CreateErrorEx(FFolder, name, error);
    folder = NewFolder(name, made);
    FRecord.Pending(name, made, {}, MadeAsFolder);
  }
  if (fstat(folder->Handle(), &made) != 0) throw CreateErrorEx(FFolder, name, errno);
  UseBirthTime(folder->Handle(), "", AT_EMPTY_PATH, made);
  FRecord.Named(name, made, {}, MadeAsFolder);
  FFolder.AdoptThumbnails(std::move(folder));
}

// A new folder in the album folder, opened, with its status as the record
// keeps it; gone again if it cannot be opened.
std::unique_ptr<TFolderHandle> TThumbnailMaker::NewFolder(const std::string& name, struct stat& made) const {
  const int album = FFolder.Handle().Handle();
  if (mkdirat(album, name.c_str(), 0777) != 0) throw CreateErrorEx(FFolder, std::string(ThumbnailFolderName), errno);
  auto folder = std::make_unique<TFolderHandle>(FFolder.Handle(), name);
  if (folder->Opened() && fstat(folder->Handle(), &made) == 0) {
    UseBirthTime(folder->Handle(), "", AT_EMPTY_PATH, made);
    return folder;
  }
  const int error = folder->Opened() ? errno : folder->Error();
  unlinkat(album, name.c_str(), AT_REMOVEDIR);
  throw CreateErrorEx(FFolder, std::string(ThumbnailFolderName), error);
}
