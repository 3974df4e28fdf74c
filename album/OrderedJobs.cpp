#include "album/OrderedJobs.h"

#include "base/StopRequest.h"

TOrderedJobs::TOrderedJobs(TAlbumProgress& progress, unsigned workers)
    : FProgress(progress), FPool(workers > 0 ? std::make_unique<TWorkerPool>(workers) : nullptr) {}

void TOrderedJobs::Add(const TAlbumFile& file, TWork work, TWork told) {
  CheckStop();
  if (!FPool) {
    FProgress.FileStarted(file);
    if (work) work();
    FProgress.FileDone(file);
    if (told) told();
    return;
  }
  const bool hasJob = static_cast<bool>(work);
  const std::size_t job = hasJob ? FPool->Submit(std::move(work)) : 0;
  FQueued.push_back({file, job, hasJob, std::move(told)});
  TellReady(false);
}

void TOrderedJobs::Finish() { TellReady(true); }

void TOrderedJobs::TellReady(bool wait) {
  while (!FQueued.empty()) {
    TQueued& next = FQueued.front();
    if (next.HasJob && !wait && !FPool->Done(next.Job)) return;
    FProgress.FileStarted(next.File);
    if (next.HasJob) FPool->Wait(next.Job);
    FProgress.FileDone(next.File);
    const TWork told = std::move(next.Told);
    FQueued.pop_front();
    if (told) told();
  }
}
