#include "album/AlbumAssembly.h"

#include <string>

#include "album/AlbumFolder.h"
#include "album/AlbumPlan.h"
#include "album/AlbumRecord.h"
#include "album/AlbumSteps.h"
#include "album/AlbumTexts.h"
#include "album/AlbumWriter.h"
#include "album/DryRun.h"
#include "album/FileChecks.h"
#include "album/LeftOvers.h"
#include "album/WebExtras.h"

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

}  // namespace

// Planning decides every file before anything is written; the dry run reads
// the plan, the writer carries it out.
void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress, TAlbumRun run) {
  const TAlbumFolder folder(values.Folder, run.Adopt, run.ExpectedFolder, run.FolderLockedByCaller);
  TAlbumProgress silent;
  TAlbumProgress& report = progress != nullptr ? *progress : silent;
  WarnOfTheRecord(folder, report);
  folder.ListNames();
  const TAlbumPlan plan = PlanAlbum(values, folder, run.Web);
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
  TAlbumWriter writer(folder, steps, leftOvers, report, run);
  writer.Write(pageBuffer);
  if (!run.Clean) return;
  writer.CleanUp();
  TellStaleCopies(leftOvers, plan, report);
}
