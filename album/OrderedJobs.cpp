#include "album/OrderedJobs.h"

#include <algorithm>
#include <system_error>

#include "base/OpenFiles.h"
#include "base/SpareFiles.h"
#include "base/StopRequest.h"

namespace {

// The most descriptors a file in flight holds: while it is made, its picture,
// the new file and the file it replaces (locked until the new one takes the
// name); once made and until named, the last two. A page or the index holds
// the last two alone.
constexpr std::size_t DescriptorsPerFile = 3;
// The descriptors a run without workers holds to close together, where the
// open files left allow four times as many.
constexpr std::size_t ClosedTogether = 16;

std::size_t ClosedTogetherWithin(std::size_t free) { return free >= 4 * ClosedTogether ? ClosedTogether : 0; }

// What the run opens besides the files in flight, should it not be open yet
// when the run starts: the album folder and its lock, the record, the
// thumbnail folder and the one it is made under, the folder of open files
// unnamed files are linked through, the index and the file it replaces, the
// clean-up's listing, the lists of pictures and standard input and outputs;
// and the old pages that new ones may be written into (SpareFiles.h).
constexpr std::size_t RunReserve = 16 + TSpareFiles::MostHeld;

// The workers, and the files made ahead, that the open files left at the
// start of the run can hold; with an ample limit, every worker asked for.
TFilesInFlight SizedFor(unsigned workers) {
  return FilesInFlightFor(workers, DescriptorsPerFile, FreeDescriptors(RunReserve));
}

}  // namespace

// A system that cannot start a single thread makes the files one after
// another.
std::unique_ptr<TWorkerPool> TOrderedJobs::PoolOf(unsigned workers) {
  if (workers == 0) return nullptr;
  try {
    return std::make_unique<TWorkerPool>(workers);
  } catch (const std::system_error&) {
    return nullptr;
  }
}

TOrderedJobs::TOrderedJobs(TAlbumProgress& progress, unsigned workers)
    : TOrderedJobs(progress, PoolOf(SizedFor(workers).Workers)) {}

TOrderedJobs::TOrderedJobs(TAlbumProgress& progress, std::unique_ptr<TWorkerPool> pool)
    : TOrderedJobs(progress, std::move(pool), nullptr, 0) {}

TOrderedJobs::TOrderedJobs(TAlbumProgress& progress, unsigned workers, TSharedWorkers* shared)
    : TOrderedJobs(progress, nullptr, shared, workers) {}

TOrderedJobs::TOrderedJobs(TAlbumProgress& progress, std::unique_ptr<TWorkerPool> own, TSharedWorkers* shared,
                           unsigned sharedWorkers)
    : FProgress(progress), FShared(shared) {
  if (shared != nullptr) {
    const TFilesInFlight sized = SizedFor(sharedWorkers);
    FSharedWorkers = sized.Workers;
    FWindow = sized.Ahead;
    return;
  }
  const unsigned asked = own ? own->Workers() : 0;
  const TFilesInFlight sized = SizedFor(asked);
  if (sized.Workers < asked) own = PoolOf(sized.Workers);
  FOwnPool = std::move(own);
  FPool = FOwnPool.get();
  SizeWindow(sized);
}

// Workers of its own are stopped with it, dropping what has not started;
// shared ones are waited for.
TOrderedJobs::~TOrderedJobs() {
  if (FPool == nullptr || FOwnPool) return;
  for (const TQueued& queued : FQueued) {
    if (!queued.HasJob || queued.Job == NotSubmitted) continue;
    try {
      FPool->Wait(queued.Job);
    } catch (...) {  // the run failed already; this file is given up
    }
  }
}

void TOrderedJobs::SizeWindow(const TFilesInFlight& sized) {
  FWindow = FPool ? std::min(sized.Ahead, FilesAheadPerWorker * FPool->Workers()) : 0;
  if (!FPool) FCloses.emplace(ClosedTogetherWithin(FreeDescriptors(RunReserve)));
}

// Shared workers start with the first file to make; a system that cannot
// start a single thread makes the files one after another.
TWorkerPool* TOrderedJobs::Workers() {
  if (FPool == nullptr && FShared != nullptr && FSharedWorkers > 0) {
    FPool = FShared->Pool(FSharedWorkers);
    FSharedWorkers = 0;
    FWindow = FPool != nullptr ? std::min(FWindow, FilesAheadPerWorker * FPool->Workers()) : 0;
  }
  return FPool;
}

void TOrderedJobs::Add(const TAlbumFile& file, TMake make, TTold told, std::string ownName) {
  CheckStop();
  TQueued& queued = Queue(file, std::move(told), std::move(ownName));
  if (make && Workers()) {
    SubmitSmall();  // the small files before it go first, so they are the last without a job
    queued.HasJob = true;
    queued.Job = FPool->Submit([&queued, make = std::move(make)] { queued.Name = make(); });
  } else if (make) {
    MakeOnItsTurn(queued, std::move(make));
  }
  TellAhead();
}

void TOrderedJobs::AddSmall(const TAlbumFile& file, TMake make, TTold told, std::string ownName) {
  CheckStop();
  TQueued& queued = Queue(file, std::move(told), std::move(ownName));
  if (make && Workers()) {
    queued.HasJob = true;
    FSmall.emplace_back(&queued, std::move(make));
    if (FSmall.size() == SmallFilesAJob) SubmitSmall();
  } else if (make) {
    MakeOnItsTurn(queued, std::move(make));
  }
  TellAhead();
}

TOrderedJobs::TQueued& TOrderedJobs::Queue(const TAlbumFile& file, TTold told, std::string ownName) {
  TQueued& queued = FQueued.emplace_back();
  queued.File = file;
  queued.Told = std::move(told);
  if (!ownName.empty()) {
    queued.OwnName = std::move(ownName);
    queued.File.Name = queued.OwnName;
  }
  return queued;
}

// Told at once (TellAhead), so made on its turn like every file.
void TOrderedJobs::MakeOnItsTurn(TQueued& queued, TMake make) {
  queued.Name = [make = std::move(make)] {
    if (TName name = make()) name();
  };
}

// Each file's failure stays with that file, raised at its turn.
void TOrderedJobs::SubmitSmall() {
  if (FSmall.empty()) return;
  const std::size_t job = FPool->Submit([small = std::exchange(FSmall, {})] {
    for (const auto& [queued, make] : small) {
      try {
        queued->Name = make();
      } catch (...) {
        queued->Failure = std::current_exception();
      }
    }
  });
  // They are the last files with a job to be handed over.
  for (auto queued = FQueued.rbegin(); queued != FQueued.rend(); ++queued) {
    if (!queued->HasJob) continue;
    if (queued->Job != NotSubmitted) break;
    queued->Job = job;
  }
}

void TOrderedJobs::TellAhead() {
  TellReady(false);
  while (FQueued.size() > FWindow) Tell(FQueued.front());
}

void TOrderedJobs::Finish() { TellReady(true); }

void TOrderedJobs::TellReady(bool wait) {
  while (!FQueued.empty()) {
    TQueued& next = FQueued.front();
    if (next.HasJob && next.Job == NotSubmitted) SubmitSmall();
    if (next.HasJob && !wait && !FPool->Done(next.Job)) return;
    Tell(next);
  }
}

// Tells the front file: its making awaited, then its naming, here.
void TOrderedJobs::Tell(TQueued& next) {
  FFailed = next.File;
  FProgress.FileStarted(next.File);
  if (next.HasJob) {
    if (next.Job == NotSubmitted) SubmitSmall();
    FPool->Wait(next.Job);
    if (next.Failure) std::rethrow_exception(next.Failure);
  }
  if (next.Name) next.Name();
  FProgress.FileDone(next.File);
  FFailed.reset();
  const TTold told = std::move(next.Told);
  FQueued.pop_front();
  if (told) told();
}
