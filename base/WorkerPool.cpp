#include "base/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <utility>

TWorkerPool::TWorkerPool(unsigned workers, std::size_t queueLimit)
    : FQueueLimit(queueLimit != 0 ? queueLimit : 2 * std::max(workers, 1u)) {
  workers = std::max(workers, 1u);
  FThreads.reserve(workers);
  // A system out of threads gets the workers it could start; none is an error.
  try {
    for (unsigned i = 0; i < workers; ++i) FThreads.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    if (FThreads.empty()) throw;
  }
}

TWorkerPool::~TWorkerPool() {
  {
    std::lock_guard lock(FMutex);
    FStopping = true;
    FQueue.clear();
  }
  FQueued.notify_all();
  FStarted.notify_all();
  for (std::thread& thread : FThreads) thread.join();
}

unsigned TWorkerPool::DefaultWorkers() {
  // The cores this process may use, which a container or taskset may limit
  // below what the machine has.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
  return std::max(std::thread::hardware_concurrency(), 1u);
}

std::size_t TWorkerPool::Submit(std::function<void()> job) {
  std::unique_lock lock(FMutex);
  FStarted.wait(lock, [this] { return FQueue.size() < FQueueLimit; });
  const std::size_t index = SlotCount();
  FSlots.emplace_back();
  FQueue.push_back({index, std::move(job)});
  lock.unlock();
  FQueued.notify_one();
  return index;
}

void TWorkerPool::Work() {
  for (;;) {
    std::unique_lock lock(FMutex);
    FQueued.wait(lock, [this] { return FStopping || !FQueue.empty(); });
    if (FQueue.empty()) return;
    TQueued next = std::move(FQueue.front());
    FQueue.pop_front();
    lock.unlock();
    FStarted.notify_one();
    std::exception_ptr error;
    try {
      next.Job();
    } catch (...) {
      error = std::current_exception();
    }
    next.Job = nullptr;  // the job's captures go before the caller hears of it
    Finish(next.Index, std::move(error));
  }
}

TWorkerPool::TSlot* TWorkerPool::SlotAt(std::size_t index) {
  return index < FFirstSlot ? nullptr : &FSlots.at(index - FFirstSlot);
}

void TWorkerPool::Finish(std::size_t index, std::exception_ptr error) {
  {
    std::lock_guard lock(FMutex);
    TSlot* slot = SlotAt(index);
    slot->Done = true;
    slot->Error = std::move(error);
  }
  FFinished.notify_all();
}

bool TWorkerPool::Done(std::size_t index) {
  std::lock_guard lock(FMutex);
  const TSlot* slot = SlotAt(index);
  return slot == nullptr || slot->Done;
}

void TWorkerPool::Wait(std::size_t index) {
  std::unique_lock lock(FMutex);
  FFinished.wait(lock, [&] {
    const TSlot* slot = SlotAt(index);
    return slot == nullptr || slot->Done;
  });
  TSlot* slot = SlotAt(index);
  if (slot == nullptr || slot->Taken) return;
  slot->Taken = true;
  std::exception_ptr error = std::exchange(slot->Error, nullptr);
  while (!FSlots.empty() && FSlots.front().Taken) {
    FSlots.pop_front();
    ++FFirstSlot;
  }
  lock.unlock();
  if (error) std::rethrow_exception(error);
}

void TWorkerPool::RunInPieces(TWorkerPool* pool, std::size_t count, std::size_t piece, const TPieceWork& work) {
  TBatch(pool, count, piece, work).Wait();
}

// A batch small enough for one piece runs on the caller's thread, which
// would only wait otherwise.
TWorkerPool::TBatch::TBatch(TWorkerPool* pool, std::size_t count, std::size_t piece, TPieceWork work)
    : FPool(count > std::max<std::size_t>(piece, 1) ? pool : nullptr), FCount(count), FWork(std::move(work)) {
  if (FPool == nullptr) return;
  piece = std::max<std::size_t>(piece, 1);
  FJobs.reserve((count + piece - 1) / piece);
  for (std::size_t begin = 0; begin < count; begin += piece)
    FJobs.push_back(FPool->Submit([this, begin, end = std::min(count, begin + piece)] { FWork(begin, end); }));
}

TWorkerPool::TBatch::~TBatch() {
  try {
    Wait();
  } catch (...) {  // the pieces have run: nothing of theirs is left to wait for
  }
}

// Every piece is waited for before any exception leaves: the pieces work on
// the caller's data.
void TWorkerPool::TBatch::Wait() {
  if (FDone) return;
  FDone = true;
  if (FPool == nullptr) {
    if (FCount > 0) FWork(0, FCount);
    return;
  }
  std::exception_ptr first;
  for (const std::size_t job : FJobs) try {
      FPool->Wait(job);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  if (first) std::rethrow_exception(first);
}
