#include "album/CopyMaker.h"

#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <memory>

#include "album/AlbumErrors.h"
#include "album/AlbumRecord.h"
#include "album/FileCopier.h"
#include "album/WebExtras.h"
#include "base/Exceptions.h"
#include "base/FileHandle.h"
#include "base/NewFile.h"
#include "base/StopRequest.h"
#include "imaging/Thumbnailer.h"

TCopyMaker::TCopyMaker(const TAlbumFolder& folder, const TAlbumPlan& plan, const TWebOptions& web,
                       const TFileNamer& namer, TRecordWriter& record, TAlbumProgress& progress, bool strict)
    : FFolder(folder),
      FPlan(plan),
      FWeb(web),
      FNamer(namer),
      FRecord(record),
      FProgress(progress),
      FStrict(strict),
      FWebCopyMade(WebCopyMadeWord(web)) {}

TOrderedJobs::TName TCopyMaker::Make(const std::string& path, const TPlannedFile& planned) const {
  assert(Writes(planned.Action));
  CheckStop();
  struct stat before {};
  const TFileHandle source(OpenCopySource(path, &before));
  const auto newCopy = [&] {
    auto made = std::make_shared<TNewFile>(FFolder.Handle(), planned.Name, NameUseOf(planned), &FPlan.Sources,
                                           ReplacedBy(planned));
    if (made->Handle() < 0) throw CreateError(FFolder, planned.Name, made->Error());
    return made;
  };
  auto copy = newCopy();
  bool webCopy = planned.WebCopy;
  std::string damage;
  if (webCopy) try {
      WriteWebCopy(source.Get(), copy->Handle(), {FWeb.MaxSize, FWeb.Quality, FWeb.KeepMetadata},
                   FStrict ? nullptr : &damage);
    } catch (const EInvalidGraphic& error) {
      if (FStrict) throw;
      // What the encoder wrote is given up unnamed; the picture goes in as it is.
      damage = error.Message();
      webCopy = false;
      copy.reset();
      copy = newCopy();
    }
  if (!webCopy) CopyFileContents(source.Get(), copy->Handle(), TCopyRoute::Kernel, before.st_size);
  KeepModificationTime(copy->Handle(), before);
  struct stat written {};
  if (fstat(copy->Handle(), &written) != 0) throw CreateError(FFolder, planned.Name, errno);
  if (webCopy)
    CheckPictureUnchanged(path, source.Get(), before);
  else
    CheckCopyUnchanged(path, source.Get(), before, written);
  // A web copy is generated: its digest lets a later run know it after a
  // backup or a copy. A byte copy is known by its size and time instead.
  std::optional<TDigestValue> digest;
  if (webCopy) digest = FNamer.DigestOfWritten(*copy, planned.Name);
  TOrderedJobs::TName name = FNamer.Naming(std::move(copy), planned.Name, written, TFileStamp::Of(before),
                                           webCopy ? std::string_view(FWebCopyMade) : MadeByCopy, digest);
  if (damage.empty()) return name;
  return [this, name = std::move(name), path, damage = std::move(damage), webCopy] {
    name();
    FProgress.PictureDamaged(path, damage, webCopy);
  };
}

void TCopyMaker::Adopt(const std::string& path, const std::string& name) const {
  struct stat entry {};
  if (FFolder.Entry(name, entry)) FRecord.Named(name, entry, StampOfPath(path), MadeByCopy);
}
