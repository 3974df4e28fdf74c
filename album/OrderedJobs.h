#pragma once
// The files of a run, told in the order of the run (FileStarted before a
// file, FileDone after it), whether they are made one after another or on
// several threads at once.
//
// A file's work comes in two steps. Its making (TMake) may run on a worker:
// it reads the picture and writes the complete file, still unnamed, and
// returns the step that names it (TName). Naming runs on the caller's thread
// when the file's turn to be told comes, in the order of the run. So names
// appear in the album folder in that order and no other, as they would one
// file after another; the record takes its lines on one thread; and a
// failure belongs to its file: it is raised at that file's turn, after its
// FileStarted, and no file after it gets a name (the files made ahead are
// given up unnamed). What makes the threads worth it (creating the unnamed
// file, copying or encoding, checking) is done by the workers.
//
// Without workers each file is made and named as it is added. The number of
// files made ahead of the one being told is bounded, so they hold few open
// files whatever the number of pictures: four per worker, or fewer, and
// fewer workers, where the open files left when the run starts could not
// hold that many (OpenFiles.h).
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "album/AlbumProgress.h"
#include "album/SharedWorkers.h"
#include "base/BatchedCloses.h"
#include "base/OpenFiles.h"
#include "base/WorkerPool.h"

class TOrderedJobs {
public:
  using TName = std::function<void()>;
  using TMake = std::function<TName()>;
  using TTold = std::function<void()>;

  // `workers` 0: no threads; fewer than asked where open files are short.
  TOrderedJobs(TAlbumProgress& progress, unsigned workers);
  // On the workers of `pool` (nullptr: no threads), the run's own, which its
  // planning used; a pool of fewer where open files are short.
  TOrderedJobs(TAlbumProgress& progress, std::unique_ptr<TWorkerPool> pool);
  // On `workers` of those the caller keeps for several runs (a tree's albums
  // share one pool, SharedWorkers.h), started with the first file to make.
  TOrderedJobs(TAlbumProgress& progress, unsigned workers, TSharedWorkers* shared);
  // The run's own pool, or with `shared`, `sharedWorkers` of those.
  TOrderedJobs(TAlbumProgress& progress, std::unique_ptr<TWorkerPool> own, TSharedWorkers* shared,
               unsigned sharedWorkers);
  // Waits for the files still being made on shared workers: their work
  // refers to this.
  ~TOrderedJobs();
  // A pool of `workers` (0: none), or none where the system cannot start a thread.
  static std::unique_ptr<TWorkerPool> PoolOf(unsigned workers);
  TOrderedJobs(const TOrderedJobs&) = delete;
  TOrderedJobs& operator=(const TOrderedJobs&) = delete;

  // The file's making (none for a file that is only told, or only named);
  // `told` runs on the caller's thread once the file is told. A name given
  // as `ownName` is kept with the file and stands for its Name.
  void Add(const TAlbumFile& file, TMake make, TTold told = {}, std::string ownName = {});
  // The same for a file whose making takes little (a page): a few such go to
  // a worker as one job, which spares waking a worker for each.
  void AddSmall(const TAlbumFile& file, TMake make, TTold told = {}, std::string ownName = {});
  // Tells every file added, waiting for the work still under way.
  void Finish();
  // The workers, for work that is not a file's (nullptr: none).
  TWorkerPool* Pool() const { return FPool; }
  // The same, taking the shared workers now when they are not taken yet.
  TWorkerPool* Workers();
  // Whether files are made on workers, or will be once one is to be made.
  bool HasWorkers() const { return FPool != nullptr || FSharedWorkers > 0; }
  // The file being told when a failure was raised: the one it belongs to.
  const TAlbumFile* Failed() const { return FFailed ? &*FFailed : nullptr; }

private:
  void SizeWindow(const TFilesInFlight& sized);

  static constexpr std::size_t NotSubmitted = static_cast<std::size_t>(-1);
  static constexpr std::size_t SmallFilesAJob = 4;

  struct TQueued {
    TAlbumFile File;
    std::size_t Job = NotSubmitted;
    bool HasJob = false;
    TName Name;                  // set by the job
    std::exception_ptr Failure;  // of its making, when it shared its job with others
    TTold Told;
    std::string OwnName;
  };
  TQueued& Queue(const TAlbumFile& file, TTold told, std::string ownName);
  void MakeOnItsTurn(TQueued& queued, TMake make);
  void SubmitSmall();
  void TellAhead();
  void Tell(TQueued& next);
  void TellReady(bool wait);

  TAlbumProgress& FProgress;
  std::size_t FWindow = 0;  // files made ahead at most
  std::optional<TAlbumFile> FFailed;
  // Without workers, the files made one after another are closed a few at a
  // time (BatchedCloses.h); before FQueued, so it closes after the files given up.
  std::optional<TBatchedCloses> FCloses;
  std::deque<TQueued> FQueued;                     // references stay valid as it grows and shrinks at its ends
  std::vector<std::pair<TQueued*, TMake>> FSmall;  // small files not yet handed to a worker
  TSharedWorkers* FShared = nullptr;
  unsigned FSharedWorkers = 0;  // asked of FShared, once a file is to be made
  TWorkerPool* FPool = nullptr;
  std::unique_ptr<TWorkerPool> FOwnPool;  // last, so it stops before the rest goes
};
