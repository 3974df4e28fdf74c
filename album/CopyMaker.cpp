#include "album/CopyMaker.h"

#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>

#include "album/AlbumErrors.h"
#include "album/AlbumRecord.h"
#include "album/FileCopier.h"
#include "album/WebExtras.h"
#include "base/BatchedCloses.h"
#include "base/Exceptions.h"
#include "base/FileHandle.h"
#include "base/HandleStream.h"
#include "base/NewFile.h"
#include "base/StopRequest.h"
#include "imaging/MetadataCleaner.h"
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

namespace {

// What a picture's copy is made of: its bytes, its web copy, or its bytes
// without its location.
enum class TCopyForm { Bytes, WebCopy, Cleaned };

TCopyForm FormOf(const TPlannedFile& planned) {
  return planned.WebCopy ? TCopyForm::WebCopy : planned.Cleaned ? TCopyForm::Cleaned : TCopyForm::Bytes;
}

// The kinds whose metadata the cleaner rewrites; a picture of another kind
// (a HEIC or TIFF whose web copy failed) carries no location a browser
// would show, and goes in as its bytes.
bool CleanerRewrites(int source) {
  const TPictureKind kind = PictureKindOf(source);
  return kind == TPictureKind::Jpeg || kind == TPictureKind::Png || kind == TPictureKind::Webp;
}

void WriteCleaned(int source, int destination) {
  WriteWithoutLocation(ReadingAt(source), [destination](const std::uint8_t* bytes, std::size_t count) {
    WriteAll(destination, bytes, count);
  });
}

}  // namespace

// A byte copy of a picture that is still as planned costs no status call
// before the copy; one that changed since is copied the careful way.
std::optional<TOrderedJobs::TName> TCopyMaker::MakePlanned(const std::string& path, const TPlannedFile& planned,
                                                           const TFileStamp& stamp) const {
  TFileHandle source(OpenPlannedSource(path));
  auto copy = std::make_shared<TNewFile>(FFolder.Handle(), planned.Name, NameUseOf(planned), &FPlan.Sources,
                                         ReplacedBy(planned));
  if (copy->Handle() < 0) throw CreateError(FFolder, planned.Name, copy->Error());
  const struct stat before = StatusOfStamp(stamp);
  off_t copied = 0;
  if (!CopyPlannedContents(path, source.Get(), copy->Handle(), before, copied)) return std::nullopt;
  KeepModificationTime(copy->Handle(), before);
  TOrderedJobs::TName name = FNamer.Naming(std::move(copy), planned.Name,
                                           TFileNamer::BeforeName(copied, before.st_mtim), stamp, MadeByCopy, {});
  TBatchedCloses::CloseSoon(source.Release());
  return name;
}

TOrderedJobs::TName TCopyMaker::Make(const std::string& path, const TPlannedFile& planned,
                                     const TFileStamp* stamp) const {
  assert(Writes(planned.Action));
  CheckStop();
  if (stamp != nullptr && stamp->Known() && FormOf(planned) == TCopyForm::Bytes)
    if (auto name = MakePlanned(path, planned, *stamp)) return std::move(*name);
  struct stat before {};
  const TFileHandle source(OpenCopySource(path, &before));
  const auto newCopy = [&] {
    auto made = std::make_shared<TNewFile>(FFolder.Handle(), planned.Name, NameUseOf(planned), &FPlan.Sources,
                                           ReplacedBy(planned));
    if (made->Handle() < 0) throw CreateError(FFolder, planned.Name, made->Error());
    return made;
  };
  auto copy = newCopy();
  TCopyForm form = FormOf(planned);
  std::string damage;
  if (form == TCopyForm::WebCopy) try {
      WriteWebCopy(source.Get(), copy->Handle(), WebCopyOptions(FWeb), FStrict ? nullptr : &damage);
    } catch (const EInvalidGraphic& error) {
      if (FStrict) throw;
      // What the encoder wrote is given up unnamed; the picture goes in as
      // it is, without its location when the album is made for the web.
      damage = error.Message();
      form = FWeb.PublishesForWeb() && !FWeb.KeepMetadata && CleanerRewrites(source.Get()) ? TCopyForm::Cleaned
                                                                                           : TCopyForm::Bytes;
      copy.reset();
      copy = newCopy();
    }
  if (form == TCopyForm::Cleaned) WriteCleaned(source.Get(), copy->Handle());
  off_t copied = 0;
  if (form == TCopyForm::Bytes)
    copied = CopyFileContents(source.Get(), copy->Handle(), TCopyRoute::Kernel, before.st_size);
  KeepModificationTime(copy->Handle(), before);
  // A byte copy's size and time are known without asking the system.
  struct stat written = TFileNamer::BeforeName(copied, before.st_mtim);
  if (form != TCopyForm::Bytes && fstat(copy->Handle(), &written) != 0) throw CreateError(FFolder, planned.Name, errno);
  // A web copy or a cleaned one is generated: its digest lets a later run
  // know it after a backup or a copy. A byte copy is known by its size and
  // time instead.
  std::optional<TDigestValue> digest;
  if (form == TCopyForm::Bytes) {
    CheckCopyUnchanged(path, source.Get(), before, written);
  } else {
    CheckPictureUnchanged(path, source.Get(), before);
    digest = FNamer.DigestOfWritten(*copy, planned.Name);
  }
  const std::string_view made = form == TCopyForm::WebCopy   ? std::string_view(FWebCopyMade)
                                : form == TCopyForm::Cleaned ? MadeByCleaning
                                                             : MadeByCopy;
  TOrderedJobs::TName name =
      FNamer.Naming(std::move(copy), planned.Name, written, TFileStamp::Of(before), made, digest);
  if (damage.empty()) return name;
  return [this, name = std::move(name), path, damage = std::move(damage), decoded = form == TCopyForm::WebCopy] {
    name();
    FProgress.PictureDamaged(path, damage, decoded);
  };
}

void TCopyMaker::Adopt(const std::string& path, const std::string& name) const {
  struct stat entry {};
  if (FFolder.Entry(name, entry)) FRecord.Named(name, entry, StampOfPath(path), MadeByCopy);
}
