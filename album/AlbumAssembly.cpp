/*
 * Carries out one album run in a fixed order: arrows, pictures, pages, then, with Clean, the
 * removal of leftover pages and the report of unused copies. CreateAlbum opens the folder, has the
 * plan made and lends both to one writer, whose methods it calls in turn. For copies the writer
 * follows the plan's names and actions, and it hands the plan's source set to the code that
 * creates or checks a file. An exception ends the run at once, so the file it struck gets no
 * FileDone. A dry run takes the same path and branches off where something would be written or
 * removed.
 */
#include "album/AlbumAssembly.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_set>
#include <vector>

#include "album/AlbumFolder.h"
#include "album/FileCopier.h"
#include "album/PageFormat.h"
#include "base/Exceptions.h"
#include "base/FileHandles.h"
#include "base/MessageTexts.h"
#include "base/NewFile.h"

namespace {

// One run over the plan: every file is announced, then checked (a dry run) or
// written, then reported done.
class TAlbumWriter {
public:
  TAlbumWriter(const TAlbumValues& values, const TAlbumFolder& folder, const TAlbumPlan& plan, TAlbumProgress& progress,
               TAlbumRun run)
      : FValues(values), FFolder(folder), FPlan(plan), FProgress(progress), FRun(run) {}

  void CopyArrows() {
    for (std::size_t i = 0; i < ArrowNames.size(); ++i) {
      const std::string source = FValues.ProgramFolder + ArrowNames[i];
      CopyFile({TFileKind::Arrow, source, FPlan.Arrows[i].Name, FPlan.Arrows[i].Action});
    }
  }

  void CopyPictures() {
    int total = 0;
    // Repeats stay out of the count, while kept and in-place pictures are in it. Three entries of
    // which the third repeats the first give a total of 2 and the calls (1, 2) and (2, 2).
    for (const auto& picture : FPlan.Pictures) total += picture.Action != TFileAction::Repeat ? 1 : 0;
    int done = 0;
    for (std::size_t i = 0; i < FPlan.Pictures.size(); ++i) {
      const auto& picture = FPlan.Pictures[i];
      CopyFile({TFileKind::Picture, FValues.Pictures[i], picture.Name, picture.Action});
      if (picture.Action != TFileAction::Repeat) FProgress.PictureCopied(++done, total);
    }
  }

  void WritePages(TStrings& pageBuffer) {
    const int count = static_cast<int>(FPlan.Pictures.size());
    for (int n = 0; n < count; ++n) {
      // The page record only views this string, and both reports use the record, so the name has
      // to outlive it.
      const std::string name = PageFileName(n);
      TAlbumFile page{TFileKind::Page, {}, name, TFileAction::Create};
      FProgress.FileStarted(page);
      pageBuffer.Clear();
      AddPageLines(pageBuffer,
                   {n, count, FValues.Title, FValues.Author, FPlan.Pictures[static_cast<std::size_t>(n)].Name});
      const bool replaced = FRun.DryRun
                                ? CheckPage(name)
                                : pageBuffer.SaveToFolder(FFolder.Handle(), FValues.Folder, name, &FPlan.Sources);
      page.Action = replaced ? TFileAction::Replace : TFileAction::Create;
      FProgress.FileDone(page);
      FProgress.PageWritten(n + 1, count);
    }
  }

  void RemoveStalePages() {
    const auto& pages = FFolder.EarlierAlbum().Pages();
    // Pages are numbered from 0, so the picture count is the first number no longer used. With 4
    // pictures and earlier pages 0 to 5, the walk starts at 4 and removes 4 and 5.
    for (auto stale = pages.lower_bound(static_cast<int>(FPlan.Pictures.size())); stale != pages.end(); ++stale) {
      const std::string name = PageFileName(stale->first);
      const TAlbumFile page{TFileKind::Page, {}, name, TFileAction::Remove};
      FProgress.FileStarted(page);
      if (!FRun.DryRun) RemovePage(name, stale->second);
      FProgress.FileDone(page);
    }
  }

  void ReportStaleCopies() {
    std::unordered_set<std::string> shown;
    for (const auto& picture : FPlan.Pictures) shown.insert(picture.Name);
    std::vector<std::string> stale;
    struct stat entry {};
    // A copy that is already gone from the folder is not reported. The names come from an
    // unordered set, so they are sorted below to give a stable report.
    for (const auto& name : FFolder.EarlierAlbum().Pictures())
      if (!shown.contains(name) && FFolder.Entry(name, entry)) stale.push_back(name);
    std::sort(stale.begin(), stale.end());
    for (const auto& name : stale) FProgress.StaleCopy(name);
  }

private:
  void CopyFile(const TAlbumFile& file) {
    FProgress.FileStarted(file);
    // The other actions need no bytes: their source is not even opened, but the file is still
    // announced and reported done.
    if (Writes(file.Action)) {
      struct stat info {};
      const TFileHandle source(OpenCopySource(std::string(file.Source), &info));
      const std::string name(file.Name);
      // The plan found the name empty for a Create, so nothing may be replaced there; a planned
      // Replace may go over what stands at the name.
      const TNameUse use = file.Action == TFileAction::Create ? TNameUse::CreateOnly : TNameUse::CreateOrReplace;
      if (FRun.DryRun) {
        // The source was opened above in a dry run too, so a picture that cannot be opened fails
        // here with the same error as in a real run.
        if (TNewFile::Refusal(FFolder.Handle(), name, use, &FPlan.Sources) != 0) throw CreateError(name);
      } else {
        WriteCopy(source.Get(), info, name, use);
      }
    }
    FProgress.FileDone(file);
  }

  void WriteCopy(int source, const struct stat& info, const std::string& name, TNameUse use) {
    TNewFile copy(FFolder.Handle(), name, use, &FPlan.Sources);
    if (copy.Handle() < 0) throw CreateError(name);
    CopyFileContents(source, copy.Handle(), TCopyRoute::Kernel, info.st_size);
    // The time is set after the contents, because writing would change it again. A later run
    // compares it with the picture's time to decide whether this copy can be kept.
    KeepModificationTime(copy.Handle(), info);
    if (!copy.Commit()) throw CreateError(name);
  }

  // Whether the page would replace a file that stands there.
  bool CheckPage(const std::string& name) const {
    if (const int refusal = TNewFile::Refusal(FFolder.Handle(), name, TNameUse::CreateOrReplace, &FPlan.Sources))
      throw EFCreateError(Format(MessageTexts::SFCreateErrorEx, {FFolder.FullName(name), SysErrorMessage(refusal)}));
    struct stat entry {};
    return FFolder.Entry(name, entry);
  }

  // The name must still lead to the very file that was read as an earlier page; a file put there
  // in the meantime has another identity and stays.
  void RemovePage(const std::string& name, const TFileIdentity& file) const {
    struct stat entry {};
    if (!FFolder.Entry(name, entry) || TFileIdentity::Of(entry) != file) return;  // changed since: not ours to remove
    if (unlinkat(FFolder.Handle().Handle(), name.c_str(), 0) != 0)
      throw EFCreateError(Format(MessageTexts::SFRemoveError, {FFolder.FullName(name), SysErrorMessage(errno)}));
  }

  EFCreateError CreateError(const std::string& name) const {
    return EFCreateError(Format(MessageTexts::SFCreateError, {FFolder.FullName(name)}));
  }

  // All but the run options are borrowed, so the writer must not outlive the objects passed to it.
  const TAlbumValues& FValues;
  const TAlbumFolder& FFolder;
  const TAlbumPlan& FPlan;
  TAlbumProgress& FProgress;
  TAlbumRun FRun;
};

}  // namespace

void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress, TAlbumRun run) {
  const TAlbumFolder folder(values.Folder);
  // The earlier album is read on first use, and planning may never ask for it, for instance when
  // every name is free. Without this call the first read could come after WritePages and find the
  // new pages.
  if (run.Clean) folder.EarlierAlbum();  // read before the new pages replace it
  const TAlbumPlan plan = PlanAlbum(values, folder);
  // Its empty base methods take the reports when the caller passes no progress, which spares the
  // writer any null checks.
  TAlbumProgress silent;
  TAlbumWriter writer(values, folder, plan, progress != nullptr ? *progress : silent, run);
  writer.CopyArrows();
  writer.CopyPictures();
  writer.WritePages(pageBuffer);
  if (!run.Clean) return;
  writer.RemoveStalePages();
  writer.ReportStaleCopies();
}
