#pragma once
// The files of a run, told in the order of the run (FileStarted before a
// file, FileDone after it), whether they are written one after another or on
// several threads at once. With workers, each file's work goes to a worker
// pool as it is added, and a file is told once its work and that of every
// file before it are done; without, the work is done as it is added. A
// failure belongs to its file: it is raised when that file's turn to be told
// comes, after its FileStarted, so the run's report names the right file.
// Whatever the workers finished after a failure stays finished.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "album/AlbumAssembly.h"
#include "imaging/WorkerPool.h"

class TOrderedJobs {
public:
  using TWork = std::function<void()>;

  // `workers` 0: no threads.
  TOrderedJobs(TAlbumProgress& progress, unsigned workers);
  TOrderedJobs(const TOrderedJobs&) = delete;
  TOrderedJobs& operator=(const TOrderedJobs&) = delete;

  // The file's work (none for a file that is only told); `told` runs on the
  // caller's thread once the file is told.
  void Add(const TAlbumFile& file, TWork work, TWork told = {});
  // Tells every file added, waiting for the work still under way.
  void Finish();

private:
  struct TQueued {
    TAlbumFile File;
    std::size_t Job;
    bool HasJob;
    TWork Told;
  };
  void TellReady(bool wait);

  TAlbumProgress& FProgress;
  std::deque<TQueued> FQueued;
  std::unique_ptr<TWorkerPool> FPool;  // last, so it stops before the rest goes
};
