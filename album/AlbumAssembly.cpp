#include "album/AlbumAssembly.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "album/AlbumFolder.h"
#include "album/AlbumPlan.h"
#include "album/AlbumTexts.h"
#include "album/FileCopier.h"
#include "album/IndexPage.h"
#include "album/OrderedJobs.h"
#include "album/PageFormat.h"
#include "album/RecordWriter.h"
#include "album/WebExtras.h"
#include "base/Digest.h"
#include "base/Exceptions.h"
#include "base/FileHandle.h"
#include "base/FileHandles.h"
#include "base/HandleStream.h"
#include "base/NewFile.h"
#include "base/StopRequest.h"
#include "base/StringList.h"
#include "imaging/Thumbnailer.h"

namespace {

// The files an earlier album left that the new one does not write: pages
// beyond its last, thumbnails and an index it no longer has, and copies no
// page shows any more.
struct TLeftOver {
  struct TFile {
    TFileKind Kind;
    std::string Name;
    TFileIdentity File;
  };
  std::vector<TFile> Files;  // pages in page order, then thumbnails, then the index
  bool ThumbnailFolder = false;
  std::vector<std::string> Copies;
};

bool IsThumbnailName(std::string_view name) {
  return name.size() > ThumbnailFolderName.size() && name.starts_with(ThumbnailFolderName) &&
         name[ThumbnailFolderName.size()] == '/';
}

bool IsArrowName(const std::string& name) { return name == ArrowNames[0] || name == ArrowNames[1]; }

// The workers that make the files of a run; none for a dry run, which only
// checks, or for one asked to make one file after another.
unsigned WorkersFor(const TAlbumRun& run) {
  if (run.DryRun || run.Workers == 1) return 0;
  return run.Workers != 0 ? run.Workers : TWorkerPool::DefaultWorkers();
}

// One run over the plan: every file is announced, then checked (a dry run) or
// made, named and recorded, then reported done. The files are made on the
// workers and named here, in the order of the run (TOrderedJobs).
class TAlbumWriter {
public:
  TAlbumWriter(const TAlbumValues& values, const TAlbumFolder& folder, const TAlbumPlan& plan, TAlbumProgress& progress,
               const TAlbumRun& run)
      : FValues(values),
        FFolder(folder),
        FPlan(plan),
        FProgress(progress),
        FRun(run),
        FWebCopyMade(WebCopyMadeWord(run.Web)),
        FThumbnailMade(ThumbnailMadeWord(run.Web)),
        FThumbnailSizes(plan.Index ? plan.Pictures.size() : 0),
        FJobs(progress, WorkersFor(run)) {
    for (std::size_t i = 0; i < ArrowNames.size(); ++i) FArrowSources[i] = values.ProgramFolder + ArrowNames[i];
  }

  void TellTakenNames() const {
    for (const auto& taken : FPlan.TakenNames) FProgress.NameTaken(PictureFile(taken.Picture), taken.Name);
  }

  // A folder the run cannot write into fails at the first file the run would
  // write, before anything is written, in a dry run too.
  void CheckWritable() const {
    const int error = FFolder.WriteError();
    if (error == 0) return;
    for (std::size_t i = 0; i < ArrowNames.size(); ++i)
      if (Writes(FPlan.Arrows[i].Action)) FailCopy(ArrowFile(i), error);
    for (std::size_t i = 0; i < FPlan.Pictures.size(); ++i)
      if (Writes(FPlan.Pictures[i].Action)) FailCopy(PictureFile(i), error);
    const std::string name = FPlan.Pages.empty() ? FPlan.Record.Name : PageFileName(0);
    FProgress.FileStarted({TFileKind::Page, {}, name, TFileAction::Create});
    throw CreateErrorEx(name, error);
  }

  void Begin() {
    if (FRun.Clean) FLeftOver = FindLeftOvers();
    if (FRun.DryRun) return;
    FFolder.RemoveLeftovers();
    const bool replaces = FPlan.Record.Action == TFileAction::Replace;
    FRecord = std::make_unique<TRecordWriter>(FFolder, replaces ? &FPlan.Record.Replaced : nullptr, RecordRoom());
  }

  void CopyArrows() {
    for (std::size_t i = 0; i < ArrowNames.size(); ++i) AddCopy(ArrowFile(i), FPlan.Arrows[i]);
  }

  void CopyPictures() {
    int total = 0;
    for (const auto& picture : FPlan.Pictures) total += picture.Action != TFileAction::Repeat ? 1 : 0;
    for (std::size_t i = 0; i < FPlan.Pictures.size(); ++i) {
      const bool counted = FPlan.Pictures[i].Action != TFileAction::Repeat;
      AddCopy(PictureFile(i), FPlan.Pictures[i], [this, counted, total] {
        if (counted) FProgress.PictureCopied(++FPicturesTold, total);
      });
    }
  }

  // The thumbnail folder is made once every copy is told, so that the
  // thumbnails, made on every core, find it standing.
  void MakeThumbnails() {
    if (!FPlan.Index) return;
    FJobs.Finish();
    if (FPlan.ThumbnailFolder == TFileAction::Create) {
      FJobs.Add({TFileKind::Folder, {}, ThumbnailFolderName, TFileAction::Create},
                [this] { return FRun.DryRun ? TOrderedJobs::TName() : [this] { MakeThumbnailFolder(); }; });
      FJobs.Finish();
    }
    int total = 0;
    for (const auto& thumbnail : FPlan.Thumbnails)
      total += !thumbnail.File.Name.empty() && thumbnail.File.Action != TFileAction::Repeat ? 1 : 0;
    for (std::size_t i = 0; i < FPlan.Thumbnails.size(); ++i) {
      const TPlannedFile& planned = FPlan.Thumbnails[i].File;
      if (planned.Name.empty() || planned.Action == TFileAction::Repeat) continue;
      if (planned.Action == TFileAction::Keep) FThumbnailSizes[i] = FPlan.Thumbnails[i].Size;
      const TAlbumFile file{TFileKind::Thumbnail, FValues.Pictures[i], planned.Name, planned.Action};
      TOrderedJobs::TMake make;
      if (Writes(planned.Action)) make = [this, i] { return FRun.DryRun ? CheckThumbnail(i) : MakeThumbnail(i); };
      FJobs.Add(file, std::move(make), [this, total] { FProgress.ThumbnailMade(++FThumbnailsTold, total); });
    }
  }

  // Each page is put together in the buffer here and made and named as every
  // file is. Every copy is told first, so a failed copy leaves the buffer as
  // it was; a failed page leaves that page in it.
  void WritePages(TStrings& pageBuffer) {
    FJobs.Finish();
    const int count = static_cast<int>(FPlan.Pictures.size());
    try {
      for (int n = 0; n < count; ++n) {
        const TPlannedPage& planned = FPlan.Pages[static_cast<std::size_t>(n)];
        FillPage(pageBuffer, n);
        TOrderedJobs::TMake make;
        if (!FRun.DryRun)
          make = [this, name = PageFileName(n), &planned, text = pageBuffer.Text()] {
            return MakeText(name, planned, text, MadeAsPage);
          };
        FJobs.Add(
            {TFileKind::Page, {}, {}, planned.Action}, std::move(make),
            [this, n, count] { FProgress.PageWritten(n + 1, count); }, PageFileName(n));
      }
      FJobs.Finish();
    } catch (...) {
      if (const TAlbumFile* failed = FJobs.Failed(); failed != nullptr && failed->Kind == TFileKind::Page)
        FillPage(pageBuffer, PageNumberOf(std::string(failed->Name)));
      throw;
    }
  }

  void WriteIndex() {
    if (!FPlan.Index) return;
    CheckStop();
    const std::string name(IndexFileName);
    const TAlbumFile index{TFileKind::Index, {}, name, FPlan.IndexPage.Action};
    FProgress.FileStarted(index);
    TStringList lines;
    AddIndexLines(lines, IndexValues());
    if (!FRun.DryRun) MakeText(name, FPlan.IndexPage, lines.Text(), MadeAsIndex)();
    FProgress.FileDone(index);
  }

  // Only a file that is still the album's goes; one changed since stays.
  void RemoveStaleFiles() {
    for (const auto& stale : FLeftOver.Files) {
      const TAlbumFile file{stale.Kind, {}, stale.Name, TFileAction::Remove};
      struct stat entry {};
      if (!FFolder.Entry(stale.Name, entry) || TFileIdentity::Of(entry) != stale.File ||
          !FFolder.OwnFile(stale.Name, entry))
        continue;
      FProgress.FileStarted(file);
      if (!FRun.DryRun) RemoveFile(stale.Name);
      FProgress.FileDone(file);
    }
    if (FLeftOver.ThumbnailFolder) RemoveThumbnailFolderIfEmpty();
  }

  void ReportStaleCopies() {
    std::unordered_set<std::string> shown;
    for (const auto& picture : FPlan.Pictures) shown.insert(picture.Name);
    std::vector<std::string> stale;
    for (const auto& name : FLeftOver.Copies)
      if (!shown.contains(name)) stale.push_back(name);
    std::sort(stale.begin(), stale.end());
    for (const auto& name : stale) FProgress.StaleCopy(name);
  }

private:
  TAlbumFile ArrowFile(std::size_t i) const {
    return {TFileKind::Arrow, FArrowSources[i], FPlan.Arrows[i].Name, FPlan.Arrows[i].Action};
  }

  TAlbumFile PictureFile(std::size_t i) const {
    const TPlannedFile& planned = FPlan.Pictures[i];
    return {planned.WebCopy ? TFileKind::WebCopy : TFileKind::Picture, FValues.Pictures[i], planned.Name,
            planned.Action};
  }

  // Room for every line the run may add to the record.
  std::size_t RecordRoom() const {
    std::size_t room = 0;
    const auto add = [&](const TPlannedFile& file) {
      if (Writes(file.Action) || (file.Action == TFileAction::Keep && FFolder.FromPages()))
        room += TRecordWriter::LineRoom(file.Name);
    };
    for (const auto& arrow : FPlan.Arrows) add(arrow);
    for (const auto& picture : FPlan.Pictures) add(picture);
    for (const auto& thumbnail : FPlan.Thumbnails) add(thumbnail.File);
    for (std::size_t n = 0; n < FPlan.Pages.size(); ++n)
      room += TRecordWriter::LineRoom(PageFileName(static_cast<int>(n)));
    // The thumbnail folder may take a third line, made anew under its name (FUSE).
    if (FPlan.Index) room += TRecordWriter::LineRoom(IndexFileName) + 2 * TRecordWriter::LineRoom(ThumbnailFolderName);
    for (const auto& stale : FLeftOver.Files) room += TRecordWriter::LineRoom(stale.Name);
    if (FLeftOver.ThumbnailFolder) room += TRecordWriter::LineRoom(ThumbnailFolderName);
    return room;
  }

  TLeftOver FindLeftOvers() const {
    TLeftOver leftOver;
    std::unordered_set<std::string_view> thumbnails;
    for (const auto& thumbnail : FPlan.Thumbnails) thumbnails.insert(thumbnail.File.Name);
    std::vector<TLeftOver::TFile> pages, others;
    const int count = static_cast<int>(FPlan.Pictures.size());
    FFolder.ForEachOwnFile([&](const std::string& name, const struct stat& entry, const TOwnFile& own) {
      const int page = PageNumberOf(name);
      const TFileIdentity file = TFileIdentity::Of(entry);
      if (page >= count) pages.push_back({TFileKind::Page, name, file});
      if (IsThumbnailName(name) && !thumbnails.contains(name)) others.push_back({TFileKind::Thumbnail, name, file});
      if (name == IndexFileName && own.Made == MadeAsIndex && !FPlan.Index)
        others.push_back({TFileKind::Index, name, file});
      if (name == ThumbnailFolderName && own.Made == MadeAsFolder && !FPlan.Index) leftOver.ThumbnailFolder = true;
      if (page < 0 && !IsArrowName(name) && (own.Made == MadeByCopy || IsWebCopyMadeWord(own.Made)))
        leftOver.Copies.push_back(name);
    });
    std::sort(pages.begin(), pages.end(),
              [](const auto& a, const auto& b) { return PageNumberOf(a.Name) < PageNumberOf(b.Name); });
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    leftOver.Files = std::move(pages);
    leftOver.Files.insert(leftOver.Files.end(), others.begin(), others.end());
    return leftOver;
  }

  [[noreturn]] void FailCopy(const TAlbumFile& file, int error) const {
    FProgress.FileStarted(file);
    const TFileHandle source(OpenCopySource(std::string(file.Source)));  // a missing source is told first
    throw CreateError(std::string(file.Name), error);
  }

  // An arrow or picture: copied, made into a web copy, checked (a dry run),
  // kept, or adopted into the record.
  void AddCopy(const TAlbumFile& file, const TPlannedFile& planned, TOrderedJobs::TTold told = {}) {
    TOrderedJobs::TMake make;
    const std::string path(file.Source);
    if (Writes(file.Action)) {
      if (FRun.DryRun)
        make = [this, path, &planned] { return CheckCopy(path, planned); };
      else
        make = [this, path, &planned] { return MakeCopy(path, planned); };
    } else if (file.Action == TFileAction::Keep && FFolder.FromPages() && !FRun.DryRun) {
      make = [this, path, &planned]() -> TOrderedJobs::TName {
        return [this, path, &planned] { RecordPicture(path, planned.Name); };
      };
    }
    FJobs.Add(file, std::move(make), std::move(told));
  }

  static TNameUse Use(const TPlannedFile& planned) {
    return planned.Action == TFileAction::Create ? TNameUse::CreateOnly : TNameUse::CreateOrReplace;
  }

  static const TFileIdentity* Replaced(const TPlannedFile& planned) {
    return planned.Action == TFileAction::Replace ? &planned.Replaced : nullptr;
  }

  TOrderedJobs::TName CheckCopy(const std::string& path, const TPlannedFile& planned) const {
    const TFileHandle source(OpenCopySource(path));
    if (const int refusal = TNewFile::Refusal(FFolder.Handle(), planned.Name, Use(planned), &FPlan.Sources))
      throw CreateError(planned.Name, refusal);
    return {};
  }

  // The copy (a web copy, where planned) is made unnamed, given its
  // picture's modification time and checked against its picture; naming it
  // records it as pending, names it, and records it under its name.
  TOrderedJobs::TName MakeCopy(const std::string& path, const TPlannedFile& planned) {
    CheckStop();
    struct stat before {};
    const TFileHandle source(OpenCopySource(path, &before));
    auto copy =
        std::make_shared<TNewFile>(FFolder.Handle(), planned.Name, Use(planned), &FPlan.Sources, Replaced(planned));
    if (copy->Handle() < 0) throw CreateError(planned.Name, copy->Error());
    if (planned.WebCopy)
      WriteWebCopy(source.Get(), copy->Handle(), {FRun.Web.MaxSize, FRun.Web.Quality, FRun.Web.KeepMetadata});
    else
      CopyFileContents(source.Get(), copy->Handle(), TCopyRoute::Kernel, before.st_size);
    KeepModificationTime(copy->Handle(), before);
    struct stat written {};
    if (fstat(copy->Handle(), &written) != 0) throw CreateError(planned.Name, errno);
    if (planned.WebCopy)
      CheckPictureUnchanged(path, source.Get(), before);
    else
      CheckCopyUnchanged(path, source.Get(), before, written);
    // A web copy is generated: its digest lets a later run know it after a
    // backup or a copy. A byte copy is known by its size and time instead.
    auto digest = planned.WebCopy ? DigestOfWritten(*copy, planned.Name) : std::nullopt;
    return Naming(std::move(copy), planned.Name, written, TFileStamp::Of(before),
                  planned.WebCopy ? std::string_view(FWebCopyMade) : MadeByCopy, digest);
  }

  // The step that names a file made complete and unnamed, on the run's thread.
  TOrderedJobs::TName Naming(std::shared_ptr<TNewFile> file, std::string name, const struct stat& written,
                             const TFileStamp& picture, std::string_view made, std::optional<TDigestValue> digest) {
    return [this, file = std::move(file), name = std::move(name), written, picture, made, digest] {
      CommitMade(*file, name, written, picture, made, digest ? &*digest : nullptr);
    };
  }

  // The bytes of a file written by a library (a thumbnail, a web copy), read
  // back from the page cache.
  std::optional<TDigestValue> DigestOfWritten(const TNewFile& file, const std::string& name) const {
    auto digest = TDigest::OfFile(file.Handle());
    if (!digest) throw CreateErrorEx(name, errno);
    return digest;
  }

  // What a dry run can check of a thumbnail: its picture opens, and, in a
  // thumbnail folder that stands, its name can be used.
  TOrderedJobs::TName CheckThumbnail(std::size_t i) const {
    const TPlannedFile& planned = FPlan.Thumbnails[i].File;
    const TFileHandle source(OpenCopySource(FValues.Pictures[i]));
    if (FFolder.Thumbnails() == nullptr) return {};
    const std::string name(NameInThumbnailFolder(planned.Name));
    if (const int refusal = TNewFile::Refusal(*FFolder.Thumbnails(), name, Use(planned), &FPlan.Sources))
      throw CreateErrorEx(planned.Name, refusal);
    return {};
  }

  TOrderedJobs::TName MakeThumbnail(std::size_t i) {
    CheckStop();
    const std::string& path = FValues.Pictures[i];
    const TPlannedFile& planned = FPlan.Thumbnails[i].File;
    struct stat before {};
    const TFileHandle source(OpenCopySource(path, &before));
    auto thumbnail = std::make_shared<TNewFile>(*FFolder.Thumbnails(), std::string(NameInThumbnailFolder(planned.Name)),
                                                Use(planned), &FPlan.Sources, Replaced(planned));
    if (thumbnail->Handle() < 0) throw CreateErrorEx(planned.Name, thumbnail->Error());
    const auto size = WriteThumbnail(source.Get(), thumbnail->Handle(), FRun.Web.ThumbnailSize);
    if (!size) return {};  // no longer a picture a thumbnail can be made of: its tile shows its name
    struct stat written {};
    if (fstat(thumbnail->Handle(), &written) != 0) throw CreateErrorEx(planned.Name, errno);
    CheckPictureUnchanged(path, source.Get(), before);
    auto digest = DigestOfWritten(*thumbnail, planned.Name);
    TOrderedJobs::TName name =
        Naming(std::move(thumbnail), planned.Name, written, TFileStamp::Of(before), FThumbnailMade, digest);
    return [this, i, size = *size, name = std::move(name)] {
      name();
      FThumbnailSizes[i] = size;
    };
  }

  void CommitMade(TNewFile& file, const std::string& name, const struct stat& written, const TFileStamp& picture,
                  std::string_view made, const TDigestValue* digest) {
    FRecord->Pending(name, written, picture, made, digest);
    if (!file.Commit()) throw CreateErrorEx(name, errno);
    FRecord->Named(name, file.Written(), picture, made, digest);
  }

  // The folder is made under a temporary name, recorded as pending, and
  // renamed in without replacing whatever took its name meanwhile: a run
  // stopped on the way leaves either the recorded folder or an empty
  // temporary one, which the next run removes. Where renaming cannot refuse
  // to replace (FUSE), the folder is made under its name and recorded at once.
  void MakeThumbnailFolder() {
    const int album = FFolder.Handle().Handle();
    const std::string name(ThumbnailFolderName);
    const std::string temporary = TNewFile::TemporaryName();
    struct stat made {};
    auto folder = MakeFolder(temporary, made);
    FRecord->Pending(name, made, {}, MadeAsFolder);
    if (renameat2(album, temporary.c_str(), album, name.c_str(), RENAME_NOREPLACE) != 0) {
      const int error = errno;
      folder.reset();
      unlinkat(album, temporary.c_str(), AT_REMOVEDIR);
      if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) throw CreateErrorEx(name, error);
      folder = MakeFolder(name, made);
      FRecord->Pending(name, made, {}, MadeAsFolder);
    }
    if (fstat(folder->Handle(), &made) == 0) {
      UseBirthTime(folder->Handle(), "", AT_EMPTY_PATH, made);
      FRecord->Named(name, made, {}, MadeAsFolder);
    }
    FFolder.AdoptThumbnails(std::move(folder));
  }

  // A new folder in the album folder, opened, with its status as the record
  // keeps it; gone again if it cannot be opened.
  std::unique_ptr<TFolderHandle> MakeFolder(const std::string& name, struct stat& made) const {
    const int album = FFolder.Handle().Handle();
    if (mkdirat(album, name.c_str(), 0777) != 0) throw CreateErrorEx(std::string(ThumbnailFolderName), errno);
    auto folder = std::make_unique<TFolderHandle>(FFolder.Handle(), name);
    if (folder->Opened() && fstat(folder->Handle(), &made) == 0) {
      UseBirthTime(folder->Handle(), "", AT_EMPTY_PATH, made);
      return folder;
    }
    const int error = folder->Opened() ? errno : folder->Error();
    unlinkat(album, name.c_str(), AT_REMOVEDIR);
    throw CreateErrorEx(std::string(ThumbnailFolderName), error);
  }

  // A copy adopted from an album written before the record: its picture goes
  // into the record, so that the next run's quick check has it.
  void RecordPicture(const std::string& path, const std::string& name) {
    struct stat entry {};
    if (FFolder.Entry(name, entry)) FRecord->Named(name, entry, StampOfPath(path), MadeByCopy);
  }

  TOrderedJobs::TName MakeText(const std::string& name, const TPlannedPage& planned, const std::string& text,
                               std::string_view made) {
    CheckStop();
    const TFileIdentity* replaced = planned.Action == TFileAction::Replace ? &planned.Replaced : nullptr;
    auto file = std::make_shared<TNewFile>(FFolder.Handle(), name,
                                           replaced != nullptr ? TNameUse::CreateOrReplace : TNameUse::CreateOnly,
                                           &FPlan.Sources, replaced);
    if (file->Handle() < 0) throw CreateErrorEx(name, file->Error());
    WriteAll(file->Handle(), text.data(), text.size());
    struct stat written {};
    if (fstat(file->Handle(), &written) != 0) throw CreateErrorEx(name, errno);
    return Naming(std::move(file), name, written, {}, made, TDigest::Of(text));
  }

  void FillPage(TStrings& pageBuffer, int n) const {
    pageBuffer.Clear();
    AddPageLines(pageBuffer, {n, static_cast<int>(FPlan.Pictures.size()), FValues.Title, FValues.Author,
                              FPlan.Pictures[static_cast<std::size_t>(n)].Name});
  }

  TIndexValues IndexValues() const {
    TIndexValues index{FValues.Title, FValues.Author, FRun.Web.ThumbnailSize, {}};
    std::unordered_map<std::string_view, std::optional<TPictureSize>> first;  // by picture name
    for (std::size_t i = 0; i < FPlan.Pictures.size(); ++i)
      if (FPlan.Pictures[i].Action != TFileAction::Repeat) first.emplace(FPlan.Pictures[i].Name, FThumbnailSizes[i]);
    index.Tiles.reserve(FPlan.Pictures.size());
    for (const auto& picture : FPlan.Pictures) {
      TIndexTile tile{picture.Name, false, 0, 0};
      const std::optional<TPictureSize>& size = first.at(picture.Name);
      // A dry run makes no thumbnail; its index is told, not written.
      if (size) tile = {picture.Name, true, size->Width, size->Height};
      index.Tiles.push_back(std::move(tile));
    }
    return index;
  }

  void RemoveFile(const std::string& name) {
    const TFolderHandle& folder = IsThumbnailName(name) ? *FFolder.Thumbnails() : FFolder.Handle();
    const std::string inFolder(IsThumbnailName(name) ? NameInThumbnailFolder(name) : name);
    if (unlinkat(folder.Handle(), inFolder.c_str(), 0) != 0)
      throw EFCreateError(Format(MessageTexts::SFRemoveError, {FFolder.FullName(name), SysErrorMessage(errno)}), errno);
    FRecord->Gone(name);
  }

  // The album's thumbnail folder goes once nothing is left in it; a file
  // anyone put there keeps it.
  void RemoveThumbnailFolderIfEmpty() {
    const std::string name(ThumbnailFolderName);
    const TFolderHandle* folder = FFolder.Thumbnails();
    if (folder == nullptr || !IsEmptyBut(*folder, FRun.DryRun ? FLeftOver.Files : std::vector<TLeftOver::TFile>{}))
      return;
    const TAlbumFile file{TFileKind::Folder, {}, name, TFileAction::Remove};
    FProgress.FileStarted(file);
    if (!FRun.DryRun) {
      if (unlinkat(FFolder.Handle().Handle(), name.c_str(), AT_REMOVEDIR) != 0) return;
      FRecord->Gone(name);
    }
    FProgress.FileDone(file);
  }

  // Whether the folder holds nothing but the stale files (which a dry run
  // only tells of).
  static bool IsEmptyBut(const TFolderHandle& folder, const std::vector<TLeftOver::TFile>& stale) {
    std::unordered_set<std::string_view> going;
    for (const auto& file : stale)
      if (IsThumbnailName(file.Name)) going.insert(NameInThumbnailFolder(file.Name));
    const int fd = openat(folder.Handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = fd >= 0 ? fdopendir(fd) : nullptr;
    if (entries == nullptr) {
      if (fd >= 0) close(fd);
      return false;
    }
    bool empty = true;
    while (const dirent* entry = readdir(entries)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != ".." && !going.contains(name)) empty = false;
    }
    closedir(entries);
    return empty;
  }

  EFCreateError CreateError(const std::string& name, int error) const {
    return EFCreateError(Format(MessageTexts::SFCreateError, {FFolder.FullName(name)}), error);
  }

  EFCreateError CreateErrorEx(const std::string& name, int error) const {
    return EFCreateError(Format(MessageTexts::SFCreateErrorEx, {FFolder.FullName(name), SysErrorMessage(error)}),
                         error);
  }

  const TAlbumValues& FValues;
  const TAlbumFolder& FFolder;
  const TAlbumPlan& FPlan;
  TAlbumProgress& FProgress;
  const TAlbumRun& FRun;
  const std::string FWebCopyMade;
  const std::string FThumbnailMade;
  std::unique_ptr<TRecordWriter> FRecord;
  TLeftOver FLeftOver;
  std::string FArrowSources[2];
  std::vector<std::optional<TPictureSize>> FThumbnailSizes;  // per listed entry, as made or kept
  int FPicturesTold = 0;
  int FThumbnailsTold = 0;
  TOrderedJobs FJobs;  // last: its workers stop before the record and the rest go
};

void WarnOfTheRecord(const TAlbumFolder& folder, TAlbumProgress& progress) {
  const TAlbumRecord& record = folder.Record();
  const std::string name = folder.Join(std::string(RecordFileName));
  if (record.State() == TRecordState::Untrusted && record.Exists())
    progress.Warning(Format(MessageTexts::SRecordNotUsed, {name, record.Problem()}));
}

}  // namespace

void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress, TAlbumRun run) {
  const TAlbumFolder folder(values.Folder);
  TAlbumProgress silent;
  TAlbumProgress& report = progress != nullptr ? *progress : silent;
  WarnOfTheRecord(folder, report);
  const TAlbumPlan plan = PlanAlbum(values, folder, run.Web);
  TAlbumWriter writer(values, folder, plan, report, run);
  writer.TellTakenNames();
  writer.CheckWritable();
  writer.Begin();
  writer.CopyArrows();
  writer.CopyPictures();
  writer.MakeThumbnails();
  writer.WritePages(pageBuffer);
  writer.WriteIndex();
  if (!run.Clean) return;
  writer.RemoveStaleFiles();
  writer.ReportStaleCopies();
}
