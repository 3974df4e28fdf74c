#pragma once
// The run that writes (AlbumAssembly.h): it goes through the steps of the
// plan (AlbumSteps.h), has each file made on the workers by its maker
// (TCopyMaker, TThumbnailMaker, TTextMaker) and named, recorded and told in
// the order of the run (OrderedJobs.h), and at the end removes what the
// earlier album left (TCleanUp). The record (RecordWriter.h) is started
// anew when the run first adds a line to it, after the temporary files of
// stopped runs are removed as the writer begins.
#include <memory>
#include <vector>

#include "album/AlbumFolder.h"
#include "album/AlbumProgress.h"
#include "album/AlbumRun.h"
#include "album/AlbumSteps.h"
#include "album/CleanUp.h"
#include "album/CopyMaker.h"
#include "album/FileNamer.h"
#include "album/LeftOvers.h"
#include "album/OrderedJobs.h"
#include "album/RecordWriter.h"
#include "album/TextMaker.h"
#include "album/ThumbnailMaker.h"
#include "base/Digest.h"
#include "base/Strings.h"

class TAlbumWriter {
public:
  // `workers`: the run's pool (WorkersOf), which its planning used.
  TAlbumWriter(const TAlbumFolder& folder, const TAlbumSteps& steps, const TLeftOvers& leftOvers,
               TAlbumProgress& progress, const TAlbumRun& run, std::unique_ptr<TWorkerPool> workers);
  // How many workers make the files: none for a run asked to make one file
  // after another.
  static unsigned WorkerCount(const TAlbumRun& run);
  // The run's own workers; none for one on workers the caller shares
  // (TAlbumRun::SharedWorkers).
  static std::unique_ptr<TWorkerPool> WorkersOf(const TAlbumRun& run);
  // The workers the run plans on: its own, or the shared ones.
  static TWorkerPool* PlanningPool(const TAlbumRun& run, const std::unique_ptr<TWorkerPool>& own);
  TAlbumWriter(const TAlbumWriter&) = delete;
  TAlbumWriter& operator=(const TAlbumWriter&) = delete;

  // Every file of the steps; a failed page leaves that page in the buffer.
  void Write(TStrings& pageBuffer);
  void CleanUp();

private:
  void Add(const TAlbumStep& step, TStrings& pageBuffer);
  void AddJob(const TAlbumFile& file, TOrderedJobs::TMake make, TOrderedJobs::TTold told, std::string ownName = {},
              bool small = false);
  void AddCopy(const TAlbumStep& step);
  void AddThumbnail(const TAlbumStep& step);
  void AddPage(const TAlbumStep& step, TStrings& pageBuffer);
  bool KeepsPage(std::size_t n, const TPlannedPage& planned);
  std::string PageText(std::size_t n) const;
  void DigestPagesFrom(std::size_t n);
  bool ForeseesPendingLines() const { return !FJobs.HasWorkers(); }
  void ForeseeCopiesFrom(std::size_t i);
  void ForeseePagesFrom(std::size_t n);
  void WriteIndex(const TAlbumStep& step);
  void RecordFacts();
  TOrderedJobs::TTold Told(const TAlbumStep& step);

  const TAlbumFolder& FFolder;
  const TAlbumSteps& FSteps;
  const TLeftOvers& FLeftOvers;
  TAlbumProgress& FProgress;
  const TAlbumRun& FRun;
  std::unique_ptr<TRecordWriter> FRecord;
  const TFileNamer FNamer;
  const TCopyMaker FCopies;
  TThumbnailMaker FThumbnails;
  const TTextMaker FTexts;
  const TCleanUp FCleanUp;
  bool FFactsRecorded = false;
  // The digests and sizes of the texts of the pages from FPagesFrom on that
  // may be kept, made ahead on the workers.
  struct TPageDigest {
    TDigestValue Digest{};
    std::size_t Size = 0;
  };
  std::vector<TPageDigest> FPageDigests;
  std::size_t FPagesFrom = 0;
  // One file after another, the files up to these have their pending lines
  // foreseen (TRecordWriter::Foresee).
  std::size_t FCopiesForeseen = 0, FPagesForeseen = 0;
  TOrderedJobs FJobs;  // last: its workers stop before the record and the rest go
};
