#include "album/AlbumAssembly.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "album/AlbumFolder.h"
#include "album/AlbumPictures.h"
#include "album/AlbumPlan.h"
#include "album/AlbumRecord.h"
#include "album/AlbumSteps.h"
#include "album/AlbumTexts.h"
#include "album/AlbumWriter.h"
#include "album/DryRun.h"
#include "album/FileChecks.h"
#include "album/LeftOvers.h"
#include "album/WebExtras.h"
#include "base/StopRequest.h"
#include "base/WorkerPool.h"

namespace {

void WarnOfTheRecord(const TAlbumFolder& folder, TAlbumProgress& progress) {
  const TAlbumRecord& record = folder.Record();
  const std::string name = folder.Join(std::string(RecordFileName));
  if (record.State() == TRecordState::Untrusted && record.Exists())
    progress.Warning(Format(MessageTexts::SRecordNotUsed, {name, record.Problem()}));
}

void TellStaleCopies(const TLeftOvers& leftOvers, const TAlbumPlan& plan, TAlbumProgress& progress) {
  for (const auto& name : leftOvers.StaleCopies(plan)) progress.StaleCopy(name);
}

// The modern album leaves out a file that is no picture by its first bytes,
// saying so; the classic album copies it as it is. The values of the album
// without them, or none when nothing is left out.
std::optional<TAlbumValues> WithoutNonPictures(const TAlbumValues& values, const TWebOptions& web,
                                               TAlbumPictures* facts, TAlbumProgress& progress) {
  if (!web.Modern() || facts == nullptr) return std::nullopt;
  std::vector<bool> leftOut(values.Pictures.size());
  bool any = false;
  for (std::size_t i = 0; i < values.Pictures.size(); ++i) {
    // A file that does not read is not known to be none: its copy tells why.
    const std::optional<TKnownPicture> known = facts->Known(i);
    leftOut[i] = known && known->Kind == TPictureKind::Other;
    if (!leftOut[i]) continue;
    progress.Warning(Format(MessageTexts::SNotAPictureLeftOut, {std::string(values.Pictures[i])}));
    any = true;
  }
  if (!any) return std::nullopt;
  facts->LeaveOut(leftOut);
  TAlbumValues kept{values.Folder, values.Title, values.Author, {}, values.ProgramFolder};
  for (std::size_t i = 0; i < values.Pictures.size(); ++i)
    if (!leftOut[i]) kept.Pictures.push_back(values.Pictures[i]);
  return kept;
}

}  // namespace

// Planning decides every file before anything is written; the dry run reads
// the plan, the writer carries it out.
void CreateAlbum(const TAlbumValues& given, TStrings& pageBuffer, TAlbumProgress* progress, TAlbumRun run) {
  std::unique_ptr<TWorkerPool> ownWorkers = TAlbumWriter::WorkersOf(run);
  TWorkerPool* workers = TAlbumWriter::PlanningPool(run, ownWorkers);
  // The pictures' status and the folder's names are taken on the workers
  // while the record is read; the modern album knows its pictures' stamps
  // from what it knows of them.
  std::optional<TPictureStamps> stamps;
  if (!run.Web.Modern()) stamps.emplace(given.Pictures, workers);
  const TAlbumFolder folder(given.Folder, run.Adopt, run.ExpectedFolder, run.FolderLockedByCaller,
                            run.DryRun && run.FolderToBeMade, workers);
  TAlbumProgress silent;
  TAlbumProgress& report = progress != nullptr ? *progress : silent;
  WarnOfTheRecord(folder, report);
  // A modern album reads each picture once, and not at all when the caller
  // or the record knows it as it stands.
  std::optional<TAlbumPictures> facts;
  if (run.Web.Modern()) facts.emplace(given.Pictures, run.Known, folder.Record().Pictures());
  if (facts && run.KnownBeside != nullptr) facts->KeepBeside(*run.KnownBeside);
  TAlbumPictures* known = facts ? &*facts : nullptr;
  const std::optional<TAlbumValues> pictures = WithoutNonPictures(given, run.Web, known, report);
  const TAlbumValues& values = pictures ? *pictures : given;
  if (facts && run.FilesBeside != nullptr) facts->NoSidecarsBut(values.Pictures, *run.FilesBeside);
  if (!workers) folder.ListNames();
  const TAlbumPlan plan = PlanAlbum(values, folder, run.Web, known, workers, stamps ? &*stamps : nullptr);
  if (plan.Published) report.LocationsPublished(PicturesWithLocation(plan));
  folder.ForgetNames();
  const TAlbumSteps steps(values, plan);
  steps.TellTakenNames(report);
  for (const auto& warning : plan.Warnings) report.Warning(warning);
  const TFileChecks checks(folder, steps);
  checks.CheckWritable(report);
  const TLeftOvers leftOvers = run.Clean ? TLeftOvers(folder, plan) : TLeftOvers();
  if (run.DryRun) {
    const TDryRun dryRun(folder, steps, checks, report);
    dryRun.Tell(pageBuffer);
    if (!run.Clean) return;
    dryRun.TellCleanUp(leftOvers);
    TellStaleCopies(leftOvers, plan, report);
    return;
  }
  TAlbumWriter writer(folder, steps, leftOvers, report, run, std::move(ownWorkers));
  writer.Write(pageBuffer);
  if (!run.Clean) return;
  writer.CleanUp();
  TellStaleCopies(leftOvers, plan, report);
}
