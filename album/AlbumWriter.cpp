#include "album/AlbumWriter.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "album/AlbumChanged.h"
#include "album/AlbumPictures.h"
#include "album/AlbumRecord.h"
#include "album/EarlierAlbum.h"
#include "album/FileCopier.h"
#include "album/IndexPage.h"
#include "album/ModernIndex.h"
#include "album/ModernPage.h"
#include "album/PageFormat.h"
#include "base/Digest.h"
#include "base/StopRequest.h"
#include "base/StringList.h"
#include "base/WorkerPool.h"

namespace {

// Room for every line the run may add to the record.
std::size_t RecordRoom(const TAlbumFolder& folder, const TAlbumPlan& plan, const TLeftOvers& leftOvers) {
  std::size_t room = 0;
  const auto add = [&](const TPlannedFile& file) {
    if (Writes(file.Action) || (file.Action == TFileAction::Keep && folder.FromPages()))
      room += TRecordWriter::LineRoom(file.Name);
  };
  for (const auto& arrow : plan.Arrows) add(arrow);
  for (const auto& picture : plan.Pictures) add(picture);
  for (const auto& thumbnail : plan.Thumbnails) add(thumbnail.File);
  for (std::size_t n = 0; n < plan.Pages.size(); ++n)
    room += TRecordWriter::LineRoom(PageFileName(static_cast<int>(n)));
  // The thumbnail folder may take a third line, made anew under its name (FUSE).
  if (plan.Index) room += TRecordWriter::LineRoom(IndexFileName) + 2 * TRecordWriter::LineRoom(ThumbnailFolderName);
  for (const auto& stale : leftOvers.Files()) room += TRecordWriter::LineRoom(stale.Name);
  if (plan.Facts != nullptr) room += plan.Facts->LineRoom();
  if (leftOvers.ThumbnailFolder()) room += TRecordWriter::LineRoom(ThumbnailFolderName);
  return room;
}

// The record, started when the run first has a line for it, once the
// temporary files of stopped runs are gone. A run that only checks gives up
// where it would remove them or start the record.
std::unique_ptr<TRecordWriter> RecordFor(const TAlbumFolder& folder, const TAlbumPlan& plan,
                                         const TLeftOvers& leftOvers, bool giveUpOnWrite) {
  if (giveUpOnWrite && folder.HoldsLeftovers()) throw EAlbumChanged();
  if (!giveUpOnWrite) folder.RemoveLeftovers();
  const bool replaces = plan.Record.Action == TFileAction::Replace;
  auto record = std::make_unique<TRecordWriter>(folder, replaces ? &plan.Record.Replaced : nullptr,
                                                RecordRoom(folder, plan, leftOvers));
  if (giveUpOnWrite) record->RefuseToStart();
  return record;
}

TIndexValues IndexValues(const TAlbumSteps& steps, const TWebOptions& web,
                         const std::vector<std::optional<TPictureSize>>& sizes) {
  const TAlbumPlan& plan = steps.Plan();
  TIndexValues index{steps.Values().Title, steps.Values().Author, web.ThumbnailSize, {}};
  std::unordered_map<std::string_view, std::optional<TPictureSize>> first;  // by picture name
  for (std::size_t i = 0; i < plan.Pictures.size(); ++i)
    if (plan.Pictures[i].Action != TFileAction::Repeat) first.emplace(plan.Pictures[i].Name, sizes[i]);
  index.Tiles.reserve(plan.Pictures.size());
  for (const auto& picture : plan.Pictures) {
    TIndexTile tile{picture.Name, false, 0, 0};
    if (const std::optional<TPictureSize>& size = first.at(picture.Name))
      tile = {picture.Name, true, size->Width, size->Height};
    index.Tiles.push_back(std::move(tile));
  }
  return index;
}

// The modern index's tiles: the classic tiles with each picture's caption,
// and whether its double thumbnail was made or kept.
TModernIndexValues ModernIndexValues(const TAlbumSteps& steps, const TIndexValues& classic,
                                     const std::vector<std::optional<TPictureSize>>& sizes) {
  const TAlbumPlan& plan = steps.Plan();
  const std::size_t count = plan.Pictures.size();
  TModernIndexValues index{classic.Title, classic.Author, classic.ThumbnailSize, {}, steps.Plan().Web.Place};
  std::unordered_map<std::string_view, bool> doubled;  // by picture name, from its first entry
  for (std::size_t i = 0; i < count && plan.DoubleThumbnails(); ++i)
    if (plan.Pictures[i].Action != TFileAction::Repeat)
      doubled.emplace(plan.Pictures[i].Name, sizes[count + i].has_value());
  index.Tiles.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    CheckStop();
    const auto found = doubled.find(plan.Pictures[i].Name);
    index.Tiles.push_back({classic.Tiles[i], found != doubled.end() && found->second,
                           PictureFacts(steps.Values(), plan, i, false).Picture.Caption});
  }
  return index;
}

// Each picture's thumbnails as made or kept, in the boxes they fit.
void NoteThumbnails(TAlbumPictures& facts, const TAlbumPlan& plan,
                    const std::vector<std::optional<TPictureSize>>& sizes) {
  const std::size_t count = plan.Pictures.size();
  for (std::size_t k = 0; count > 0 && k < plan.Thumbnails.size() && k < sizes.size(); ++k) {
    const std::size_t i = k % count;
    if (plan.Pictures[i].Action != TFileAction::Repeat) facts.NoteThumbnail(i, plan.Thumbnails[k].Box, sizes[k]);
  }
}

}  // namespace

unsigned TAlbumWriter::WorkerCount(const TAlbumRun& run) {
  if (run.Workers == 1) return 0;
  return run.Workers != 0 ? run.Workers : TWorkerPool::DefaultWorkers();
}

std::unique_ptr<TWorkerPool> TAlbumWriter::WorkersOf(const TAlbumRun& run) {
  if (run.SharedWorkers != nullptr) return nullptr;
  return TOrderedJobs::PoolOf(WorkerCount(run));
}

TWorkerPool* TAlbumWriter::PlanningPool(const TAlbumRun& run, const std::unique_ptr<TWorkerPool>& own) {
  return run.SharedWorkers != nullptr ? run.SharedWorkers->Pool(WorkerCount(run)) : own.get();
}

TAlbumWriter::TAlbumWriter(const TAlbumFolder& folder, const TAlbumSteps& steps, const TLeftOvers& leftOvers,
                           TAlbumProgress& progress, const TAlbumRun& run, std::unique_ptr<TWorkerPool> workers)
    : FFolder(folder),
      FSteps(steps),
      FLeftOvers(leftOvers),
      FProgress(progress),
      FRun(run),
      FRecord(RecordFor(folder, steps.Plan(), leftOvers, run.GiveUpOnWrite)),
      FNamer(folder, *FRecord),
      FCopies(folder, steps.Plan(), run.Web, FNamer, *FRecord, progress, run.Strict),
      FThumbnails(folder, steps.Plan(), run.Web, FNamer, *FRecord, progress, run.Strict),
      FTexts(folder, steps.Plan(), FNamer),
      FCleanUp(folder, *FRecord, progress),
      FJobs(progress, std::move(workers), run.SharedWorkers, WorkerCount(run)) {
  assert(!run.DryRun);
}

void TAlbumWriter::Write(TStrings& pageBuffer) {
  try {
    FSteps.ForEach([&](const TAlbumStep& step) { Add(step, pageBuffer); });
    FJobs.Finish();
    FRecord->Finish();
    RecordFacts();
  } catch (...) {
    if (const TAlbumFile* failed = FJobs.Failed(); failed != nullptr && failed->Kind == TFileKind::Page)
      FSteps.FillPage(pageBuffer, PageNumberOf(std::string(failed->Name)));
    throw;
  }
}

void TAlbumWriter::CleanUp() {
  if (FRun.GiveUpOnWrite && (!FLeftOvers.Files().empty() || FLeftOvers.ThumbnailFolder())) throw EAlbumChanged();
  FCleanUp.Remove(FLeftOvers);
  FRecord->Finish();
  RecordFacts();
}

// What the run knows of its pictures goes into the record for the next run
// once: when the record was made anew, which left it out, or when the record
// does not tell it all. A run that changes nothing leaves the record be.
void TAlbumWriter::RecordFacts() {
  TAlbumPictures* facts = FSteps.Plan().Facts;
  if (facts == nullptr || FFactsRecorded) return;
  NoteThumbnails(*facts, FSteps.Plan(), FThumbnails.Sizes());
  if (!FRecord->Started() && !facts->DiffersFrom(FFolder.Record().Pictures())) return;
  std::string lines;
  facts->AppendLines(lines);
  FRecord->Append(lines);
  FFactsRecorded = true;
}

void TAlbumWriter::Add(const TAlbumStep& step, TStrings& pageBuffer) {
  if (step.AfterEarlier) FJobs.Finish();
  switch (step.File.Kind) {
    case TFileKind::Arrow:
    case TFileKind::Picture:
    case TFileKind::WebCopy:
    case TFileKind::CleanCopy: return AddCopy(step);
    case TFileKind::Folder:
      return AddJob(step.File, [this] { return TOrderedJobs::TName([this] { FThumbnails.MakeFolder(); }); }, {});
    case TFileKind::Thumbnail: return AddThumbnail(step);
    case TFileKind::Page: return AddPage(step, pageBuffer);
    case TFileKind::Index: return WriteIndex(step);
  }
}

// The record is started before the first file that writes is made, while
// the disk still has room for it; a run that writes nothing leaves it be.
// A small file (a page) shares its worker's job with a few others.
void TAlbumWriter::AddJob(const TAlbumFile& file, TOrderedJobs::TMake make, TOrderedJobs::TTold told,
                          std::string ownName, bool small) {
  if (make) FRecord->Open(FJobs.Workers());
  if (small)
    FJobs.AddSmall(file, std::move(make), std::move(told), std::move(ownName));
  else
    FJobs.Add(file, std::move(make), std::move(told), std::move(ownName));
}

TOrderedJobs::TTold TAlbumWriter::Told(const TAlbumStep& step) {
  if (step.Tally.Kind == TTally::None) return {};
  return [this, tally = step.Tally] { TellTally(tally, FProgress); };
}

// Copied, made into a web copy, or adopted into the record; kept and
// repeated copies are only told.
void TAlbumWriter::AddCopy(const TAlbumStep& step) {
  assert(step.Planned != nullptr);
  const TPlannedFile* planned = step.Planned;
  TOrderedJobs::TMake make;
  if (ForeseesPendingLines() && step.File.Kind == TFileKind::Picture && step.Item >= FCopiesForeseen)
    ForeseeCopiesFrom(step.Item);
  // A picture's status as planned spares the copy a look at it.
  const std::vector<TFileStamp>& stamps = FSteps.Plan().SourceStamps;
  const TFileStamp* stamp =
      step.File.Kind == TFileKind::Picture && step.Item < stamps.size() ? &stamps[step.Item] : nullptr;
  if (Writes(planned->Action))
    make = [this, path = std::string(step.File.Source), planned, stamp] { return FCopies.Make(path, *planned, stamp); };
  else if (planned->Action == TFileAction::Keep && FFolder.FromPages())
    make = [this, path = std::string(step.File.Source), planned]() -> TOrderedJobs::TName {
      return [this, path, planned] { FCopies.Adopt(path, planned->Name); };
    };
  AddJob(step.File, std::move(make), Told(step));
}

void TAlbumWriter::AddThumbnail(const TAlbumStep& step) {
  assert(step.Planned != nullptr);
  const TPlannedFile* planned = step.Planned;
  const std::size_t i = step.Item;
  if (planned->Action == TFileAction::Keep) FThumbnails.Keep(i, FSteps.Plan().Thumbnails[i].Size);
  TOrderedJobs::TMake make;
  if (Writes(planned->Action))
    make = [this, i, path = std::string(step.File.Source), planned] { return FThumbnails.Make(i, path, *planned); };
  AddJob(step.File, std::move(make), Told(step));
}

// A page whose text has the digest of the album's page at its name is kept;
// the digests of the pages ahead are made on the workers, a few hundred at a
// time.
bool TAlbumWriter::KeepsPage(std::size_t n, const TPlannedPage& planned) {
  if (planned.Action != TFileAction::Replace || planned.Digest == nullptr) return false;
  if (n < FPagesFrom || n >= FPagesFrom + FPageDigests.size()) DigestPagesFrom(n);
  const TPageDigest& made = FPageDigests[n - FPagesFrom];
  return static_cast<std::int64_t>(made.Size) == planned.Size && made.Digest == *planned.Digest;
}

namespace {

constexpr std::size_t PagesAhead = 1024, CopiesAhead = 1024;

}  // namespace

// One file after another, a file is made only once the one before has its
// name; the pending lines of the next ones are written with the first, from
// what the plan knows of them.
void TAlbumWriter::ForeseeCopiesFrom(std::size_t i) {
  const TAlbumPlan& plan = FSteps.Plan();
  const std::size_t end = std::min(plan.Pictures.size(), i + CopiesAhead);
  for (; i < end; ++i) {
    const TPlannedFile& planned = plan.Pictures[i];
    if (!Writes(planned.Action) || planned.WebCopy || planned.Cleaned || i >= plan.SourceStamps.size()) continue;
    const TFileStamp& stamp = plan.SourceStamps[i];
    if (!stamp.Known()) continue;
    FRecord->Foresee(planned.Name, TFileNamer::BeforeName(static_cast<off_t>(stamp.Size), StatusOfStamp(stamp).st_mtim),
                     stamp, MadeByCopy);
  }
  FCopiesForeseen = end;
}

void TAlbumWriter::ForeseePagesFrom(std::size_t n) {
  DigestPagesFrom(n);
  const std::vector<TPlannedPage>& pages = FSteps.Plan().Pages;
  for (std::size_t i = 0; i < FPageDigests.size(); ++i) {
    const TPlannedPage& planned = pages[n + i];
    const TPageDigest& made = FPageDigests[i];
    const bool kept = planned.Action == TFileAction::Replace && planned.Digest != nullptr &&
                      static_cast<std::int64_t>(made.Size) == planned.Size && made.Digest == *planned.Digest;
    if (!Writes(planned.Action) || kept) continue;
    FRecord->Foresee(PageFileName(static_cast<int>(n + i)), TFileNamer::BeforeName(static_cast<off_t>(made.Size)), {},
                     MadeAsPage, &made.Digest);
  }
  FPagesForeseen = n + FPageDigests.size();
}

void TAlbumWriter::DigestPagesFrom(std::size_t n) {
  constexpr std::size_t PagesAJob = 64;
  const bool all = ForeseesPendingLines();
  const std::vector<TPlannedPage>& pages = FSteps.Plan().Pages;
  FPagesFrom = n;
  FPageDigests.assign(std::min(PagesAhead, pages.size() - n), TPageDigest{});
  TWorkerPool::RunInPieces(FJobs.Pool(), FPageDigests.size(), PagesAJob, [&](std::size_t begin, std::size_t end) {
    TStringList page;
    for (std::size_t i = begin; i < end; ++i) {
      const TPlannedPage& planned = pages[n + i];
      if (!(all && Writes(planned.Action)) && (planned.Action != TFileAction::Replace || planned.Digest == nullptr))
        continue;
      FSteps.FillPage(page, static_cast<int>(n + i));
      const std::string text = page.Text();
      FPageDigests[i] = {TDigest::Of(text), text.size()};
    }
  });
}

// Each page is put together in the buffer here, and made and named as every
// file is; a kept page only when it is the last, which the buffer shows at
// the end.
void TAlbumWriter::AddPage(const TAlbumStep& step, TStrings& pageBuffer) {
  assert(step.Page != nullptr);
  const std::size_t last = FSteps.Plan().Pages.size() - 1;
  if (ForeseesPendingLines() && step.Item >= FPagesForeseen) ForeseePagesFrom(step.Item);
  // The buffer holds the last page at the end (and a page that failed,
  // Write); every page's text is made where the page is written.
  if (step.Item == last) FSteps.FillPage(pageBuffer, static_cast<int>(step.Item));
  TAlbumFile file = step.File;
  if (KeepsPage(step.Item, *step.Page)) {
    file.Action = TFileAction::Keep;
    return AddJob(file, {}, Told(step), std::string(step.File.Name));
  }
  std::string name(step.File.Name);
  file.Action = step.Page->Action;
  TOrderedJobs::TMake make;
  if (Writes(file.Action))
    make = [this, name, planned = step.Page, n = step.Item] {
      return FTexts.Make(name, *planned, PageText(n), MadeAsPage);
    };
  else if (file.Action == TFileAction::Identical)
    make = [this, name, n = step.Item] { return FNamer.Adopting(name, MadeAsPage, TDigest::Of(PageText(n))); };
  AddJob(file, std::move(make), Told(step), std::move(name), true);
}

std::string TAlbumWriter::PageText(std::size_t n) const {
  TStringList page;
  FSteps.FillPage(page, static_cast<int>(n));
  return page.Text();
}

// The index is written once every thumbnail is named, so it knows their sizes.
void TAlbumWriter::WriteIndex(const TAlbumStep& step) {
  assert(step.Page != nullptr);
  CheckStop();
  TStringList lines;
  const TIndexValues classic = IndexValues(FSteps, FRun.Web, FThumbnails.Sizes());
  if (FRun.Web.Modern())
    AddModernIndexLines(lines, ModernIndexValues(FSteps, classic, FThumbnails.Sizes()));
  else
    AddIndexLines(lines, classic);
  const std::string text = lines.Text();
  TAlbumFile file = step.File;
  file.Action = TextAction(*step.Page, text);
  FProgress.FileStarted(file);
  if (Writes(file.Action)) {
    FRecord->Open();
    FTexts.Make(std::string(file.Name), *step.Page, text, MadeAsIndex)();
  }
  FProgress.FileDone(file);
}
