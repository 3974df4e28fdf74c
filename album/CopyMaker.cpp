#include "album/CopyMaker.h"

#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <memory>

#include "album/AlbumErrors.h"
#include "album/AlbumRecord.h"
#include "album/FileCopier.h"
#include "album/WebExtras.h"
#include "base/FileHandle.h"
#include "base/NewFile.h"
#include "base/StopRequest.h"
#include "imaging/Thumbnailer.h"

TCopyMaker::TCopyMaker(const TAlbumFolder& folder, const TAlbumPlan& plan, const TWebOptions& web,
                       const TFileNamer& namer, TRecordWriter& record)
    : FFolder(folder), FPlan(plan), FWeb(web), FNamer(namer), FRecord(record), FWebCopyMade(WebCopyMadeWord(web)) {}

TOrderedJobs::TName TCopyMaker::Make(const std::string& path, const TPlannedFile& planned) const {
  assert(Writes(planned.Action));
  CheckStop();
  struct stat before {};
  const TFileHandle source(OpenCopySource(path, &before));
  auto copy = std::make_shared<TNewFile>(FFolder.Handle(), planned.Name, NameUseOf(planned), &FPlan.Sources,
                                         ReplacedBy(planned));
  if (copy->Handle() < 0) throw CreateError(FFolder, planned.Name, copy->Error());
  off_t copied = 0;
  if (planned.WebCopy)
    WriteWebCopy(source.Get(), copy->Handle(), {FWeb.MaxSize, FWeb.Quality, FWeb.KeepMetadata});
  else
    copied = CopyFileContents(source.Get(), copy->Handle(), TCopyRoute::Kernel, before.st_size);
  KeepModificationTime(copy->Handle(), before);
  // A byte copy's size and time are known without asking the system.
  struct stat written = TFileNamer::BeforeName(copied, before.st_mtim);
  if (planned.WebCopy && fstat(copy->Handle(), &written) != 0) throw CreateError(FFolder, planned.Name, errno);
  if (planned.WebCopy)
    CheckPictureUnchanged(path, source.Get(), before);
  else
    CheckCopyUnchanged(path, source.Get(), before, written);
  // A web copy is generated: its digest lets a later run know it after a
  // backup or a copy. A byte copy is known by its size and time instead.
  std::optional<TDigestValue> digest;
  if (planned.WebCopy) digest = FNamer.DigestOfWritten(*copy, planned.Name);
  return FNamer.Naming(std::move(copy), planned.Name, written, TFileStamp::Of(before),
                       planned.WebCopy ? std::string_view(FWebCopyMade) : MadeByCopy, digest);
}

void TCopyMaker::Adopt(const std::string& path, const std::string& name) const {
  struct stat entry {};
  if (FFolder.Entry(name, entry)) FRecord.Named(name, entry, StampOfPath(path), MadeByCopy);
}
