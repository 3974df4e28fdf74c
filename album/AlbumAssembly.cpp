#include "album/AlbumAssembly.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unordered_set>
#include <vector>

#include "album/AlbumFolder.h"
#include "album/AlbumTexts.h"
#include "album/FileCopier.h"
#include "album/PageFormat.h"
#include "album/RecordWriter.h"
#include "base/Exceptions.h"
#include "base/FileHandles.h"
#include "base/HandleStream.h"
#include "base/NewFile.h"
#include "base/StopRequest.h"

namespace {

// The files an earlier album left that the new one does not write: pages
// beyond its last and copies no page shows any more.
struct TLeftOver {
  std::vector<std::pair<std::string, TFileIdentity>> Pages;
  std::vector<std::string> Copies;
};

bool IsArrowName(const std::string& name) { return name == ArrowNames[0] || name == ArrowNames[1]; }

// One run over the plan: every file is announced, then checked (a dry run) or
// written and recorded, then reported done.
class TAlbumWriter {
public:
  TAlbumWriter(const TAlbumValues& values, const TAlbumFolder& folder, const TAlbumPlan& plan, TAlbumProgress& progress,
               TAlbumRun run)
      : FValues(values), FFolder(folder), FPlan(plan), FProgress(progress), FRun(run) {
    for (std::size_t i = 0; i < ArrowNames.size(); ++i) FArrowSources[i] = values.ProgramFolder + ArrowNames[i];
  }

  void TellTakenNames() const {
    for (const auto& taken : FPlan.TakenNames)
      FProgress.NameTaken(FValues.Pictures[taken.Picture], taken.Name, FPlan.Pictures[taken.Picture].Name);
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
    for (std::size_t i = 0; i < ArrowNames.size(); ++i) CopyFile(ArrowFile(i), FPlan.Arrows[i]);
  }

  void CopyPictures() {
    int total = 0;
    for (const auto& picture : FPlan.Pictures) total += picture.Action != TFileAction::Repeat ? 1 : 0;
    int done = 0;
    for (std::size_t i = 0; i < FPlan.Pictures.size(); ++i) {
      CopyFile(PictureFile(i), FPlan.Pictures[i]);
      if (FPlan.Pictures[i].Action != TFileAction::Repeat) FProgress.PictureCopied(++done, total);
    }
  }

  void WritePages(TStrings& pageBuffer) {
    const int count = static_cast<int>(FPlan.Pictures.size());
    for (int n = 0; n < count; ++n) {
      CheckStop();
      const std::string name = PageFileName(n);
      const TPlannedPage& planned = FPlan.Pages[static_cast<std::size_t>(n)];
      const TAlbumFile page{TFileKind::Page, {}, name, planned.Action};
      FProgress.FileStarted(page);
      pageBuffer.Clear();
      AddPageLines(pageBuffer,
                   {n, count, FValues.Title, FValues.Author, FPlan.Pictures[static_cast<std::size_t>(n)].Name});
      if (!FRun.DryRun) WritePage(name, planned, pageBuffer.Text());
      FProgress.FileDone(page);
      FProgress.PageWritten(n + 1, count);
    }
  }

  // Only a page that is still the album's goes; one changed since stays.
  void RemoveStalePages() {
    for (const auto& [name, file] : FLeftOver.Pages) {
      const TAlbumFile page{TFileKind::Page, {}, name, TFileAction::Remove};
      struct stat entry {};
      if (!FFolder.Entry(name, entry) || TFileIdentity::Of(entry) != file || !FFolder.OwnFile(name, entry)) continue;
      FProgress.FileStarted(page);
      if (!FRun.DryRun) RemovePage(name);
      FProgress.FileDone(page);
    }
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
    return {TFileKind::Picture, FValues.Pictures[i], FPlan.Pictures[i].Name, FPlan.Pictures[i].Action};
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
    for (std::size_t n = 0; n < FPlan.Pages.size(); ++n)
      room += TRecordWriter::LineRoom(PageFileName(static_cast<int>(n)));
    for (const auto& page : FLeftOver.Pages) room += TRecordWriter::LineRoom(page.first);
    return room;
  }

  TLeftOver FindLeftOvers() const {
    TLeftOver leftOver;
    const int count = static_cast<int>(FPlan.Pictures.size());
    FFolder.ForEachOwnFile([&](const std::string& name, const struct stat& entry, const TOwnFile&) {
      const int page = PageNumberOf(name);
      if (page >= count) leftOver.Pages.emplace_back(name, TFileIdentity::Of(entry));
      if (page < 0 && !IsArrowName(name) && name != RecordFileName) leftOver.Copies.push_back(name);
    });
    std::sort(leftOver.Pages.begin(), leftOver.Pages.end(),
              [](const auto& a, const auto& b) { return PageNumberOf(a.first) < PageNumberOf(b.first); });
    return leftOver;
  }

  [[noreturn]] void FailCopy(const TAlbumFile& file, int error) const {
    FProgress.FileStarted(file);
    const TFileHandle source(OpenCopySource(std::string(file.Source)));  // a missing source is told first
    throw CreateError(std::string(file.Name), error);
  }

  void CopyFile(const TAlbumFile& file, const TPlannedFile& planned) {
    CheckStop();
    FProgress.FileStarted(file);
    if (Writes(file.Action)) {
      const std::string name(file.Name);
      if (FRun.DryRun) {
        const TFileHandle source(OpenCopySource(std::string(file.Source)));
        if (const int refusal = TNewFile::Refusal(FFolder.Handle(), name, Use(planned), &FPlan.Sources))
          throw CreateError(name, refusal);
      } else {
        WriteCopy(std::string(file.Source), planned);
      }
    } else if (file.Action == TFileAction::Keep && FFolder.FromPages() && !FRun.DryRun) {
      RecordPicture(std::string(file.Source), planned.Name);
    }
    FProgress.FileDone(file);
  }

  static TNameUse Use(const TPlannedFile& planned) {
    return planned.Action == TFileAction::Create ? TNameUse::CreateOnly : TNameUse::CreateOrReplace;
  }

  const TFileIdentity* Replaced(const TPlannedFile& planned) const {
    return planned.Action == TFileAction::Replace ? &planned.Replaced : nullptr;
  }

  // The copy is made unnamed, checked against its picture, recorded as
  // pending, named, and recorded under its name.
  void WriteCopy(const std::string& path, const TPlannedFile& planned) {
    struct stat before {};
    const TFileHandle source(OpenCopySource(path, &before));
    TNewFile copy(FFolder.Handle(), planned.Name, Use(planned), &FPlan.Sources, Replaced(planned));
    if (copy.Handle() < 0) throw CreateError(planned.Name, copy.Error());
    CopyFileContents(source.Get(), copy.Handle(), TCopyRoute::Kernel, before.st_size);
    KeepModificationTime(copy.Handle(), before);
    struct stat written {};
    if (fstat(copy.Handle(), &written) != 0) throw CreateError(planned.Name, errno);
    CheckCopyUnchanged(path, source.Get(), before, written);
    const TFileStamp picture = TFileStamp::Of(before);
    FRecord->Pending(planned.Name, written, picture, MadeByCopy);
    if (!copy.Commit()) throw CreateError(planned.Name, errno);
    FRecord->Named(planned.Name, copy.Written(), picture, MadeByCopy);
  }

  // A copy adopted from an album written before the record: its picture goes
  // into the record, so that the next run's quick check has it.
  void RecordPicture(const std::string& path, const std::string& name) {
    struct stat entry {};
    if (FFolder.Entry(name, entry)) FRecord->Named(name, entry, StampOfPath(path), MadeByCopy);
  }

  void WritePage(const std::string& name, const TPlannedPage& planned, const std::string& text) {
    const TFileIdentity* replaced = planned.Action == TFileAction::Replace ? &planned.Replaced : nullptr;
    TNewFile page(FFolder.Handle(), name, replaced != nullptr ? TNameUse::CreateOrReplace : TNameUse::CreateOnly,
                  &FPlan.Sources, replaced);
    if (page.Handle() < 0) throw CreateErrorEx(name, page.Error());
    WriteAll(page.Handle(), text.data(), text.size());
    struct stat written {};
    if (fstat(page.Handle(), &written) != 0) throw CreateErrorEx(name, errno);
    FRecord->Pending(name, written, {}, MadeAsPage);
    if (!page.Commit()) throw CreateErrorEx(name, errno);
    FRecord->Named(name, page.Written(), {}, MadeAsPage);
  }

  void RemovePage(const std::string& name) {
    if (unlinkat(FFolder.Handle().Handle(), name.c_str(), 0) != 0)
      throw EFCreateError(Format(MessageTexts::SFRemoveError, {FFolder.FullName(name), SysErrorMessage(errno)}), errno);
    FRecord->Gone(name);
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
  TAlbumRun FRun;
  std::unique_ptr<TRecordWriter> FRecord;
  TLeftOver FLeftOver;
  std::string FArrowSources[2];
};

void WarnOfTheRecord(const TAlbumFolder& folder, TAlbumProgress& progress) {
  const TAlbumRecord& record = folder.Record();
  const std::string name = folder.Join(std::string(RecordFileName));
  if (record.State() == TRecordState::Untrusted && record.Exists())
    progress.Warning(Format(MessageTexts::SRecordNotUsed, {name, record.Problem()}));
  if (record.State() == TRecordState::Elsewhere) progress.Warning(Format(MessageTexts::SRecordElsewhere, {name}));
}

}  // namespace

void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress, TAlbumRun run) {
  const TAlbumFolder folder(values.Folder);
  TAlbumProgress silent;
  TAlbumProgress& report = progress != nullptr ? *progress : silent;
  WarnOfTheRecord(folder, report);
  const TAlbumPlan plan = PlanAlbum(values, folder);
  TAlbumWriter writer(values, folder, plan, report, run);
  writer.TellTakenNames();
  writer.CheckWritable();
  writer.Begin();
  writer.CopyArrows();
  writer.CopyPictures();
  writer.WritePages(pageBuffer);
  if (!run.Clean) return;
  writer.RemoveStalePages();
  writer.ReportStaleCopies();
}
