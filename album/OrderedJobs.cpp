#include "album/OrderedJobs.h"

#include <system_error>

#include "base/StopRequest.h"

namespace {

// A system that cannot start a single thread makes the files one after
// another.
std::unique_ptr<TWorkerPool> PoolOf(unsigned workers) {
  if (workers == 0) return nullptr;
  try {
    return std::make_unique<TWorkerPool>(workers);
  } catch (const std::system_error&) {
    return nullptr;
  }
}

}  // namespace

TOrderedJobs::TOrderedJobs(TAlbumProgress& progress, unsigned workers) : FProgress(progress), FPool(PoolOf(workers)) {
  FWindow = FPool ? 4 * static_cast<std::size_t>(FPool->Workers()) : 0;
}

void TOrderedJobs::Add(const TAlbumFile& file, TMake make, TTold told, std::string ownName) {
  CheckStop();
  TQueued& queued = FQueued.emplace_back();
  queued.File = file;
  queued.Told = std::move(told);
  if (!ownName.empty()) {
    queued.OwnName = std::move(ownName);
    queued.File.Name = queued.OwnName;
  }
  if (make && FPool) {
    queued.HasJob = true;
    queued.Job = FPool->Submit([&queued, make = std::move(make)] { queued.Name = make(); });
  } else if (make) {
    // Told at once below, so made on its turn like every file.
    queued.Name = [make = std::move(make)] {
      if (TName name = make()) name();
    };
  }
  TellReady(false);
  while (FQueued.size() > FWindow) Tell(FQueued.front());
}

void TOrderedJobs::Finish() { TellReady(true); }

void TOrderedJobs::TellReady(bool wait) {
  while (!FQueued.empty()) {
    TQueued& next = FQueued.front();
    if (next.HasJob && !wait && !FPool->Done(next.Job)) return;
    Tell(next);
  }
}

// Tells the front file: its making awaited, then its naming, here.
void TOrderedJobs::Tell(TQueued& next) {
  FFailed = next.File;
  FProgress.FileStarted(next.File);
  if (next.HasJob) FPool->Wait(next.Job);
  if (next.Name) next.Name();
  FProgress.FileDone(next.File);
  FFailed.reset();
  const TTold told = std::move(next.Told);
  FQueued.pop_front();
  if (told) told();
}
