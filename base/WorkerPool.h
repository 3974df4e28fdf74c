#pragma once
// A fixed set of worker threads (one per core by default) running jobs from a
// bounded queue. Submit waits while the queue is full, so a caller with
// thousands of pictures never holds more than a few jobs' state at once, and
// the workers' memory stays what one job needs times the number of workers.
// A job's exception is kept and raised to the caller when it waits for that
// job by its index.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TWorkerPool {
public:
  // `queueLimit` 0: twice the number of workers. Where the system cannot
  // start them all, the pool has those it could start; std::system_error
  // when it could start none.
  explicit TWorkerPool(unsigned workers = DefaultWorkers(), std::size_t queueLimit = 0);
  // Drops the jobs not yet started and waits for the running ones.
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // One per core the process may run on, at least 1.
  static unsigned DefaultWorkers();
  unsigned Workers() const { return static_cast<unsigned>(FThreads.size()); }

  // Queues the job, first waiting while the queue is full; returns its index,
  // counted from 0 in submission order.
  std::size_t Submit(std::function<void()> job);
  // Whether job `index` has run (or was dropped), without waiting.
  bool Done(std::size_t index);
  // Waits until job `index` has run; raises its exception, once.
  void Wait(std::size_t index);

  // Runs `work` over the items [0, count), in pieces of at most `piece`
  // items on the workers, and waits for them all; then raises the first
  // piece's exception, if any. With no pool, on the caller's thread.
  using TPieceWork = std::function<void(std::size_t begin, std::size_t end)>;
  static void RunInPieces(TWorkerPool* pool, std::size_t count, std::size_t piece, const TPieceWork& work);

  // The same, started at once and waited for later, while the caller does
  // something else: the pieces are queued as it is made, and Wait (or the
  // destructor, which raises nothing) waits for them. With no pool, Wait
  // does the work.
  class TBatch {
  public:
    TBatch(TWorkerPool* pool, std::size_t count, std::size_t piece, TPieceWork work);
    ~TBatch();
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;
    void Wait();

  private:
    TWorkerPool* FPool;
    std::size_t FCount;
    TPieceWork FWork;
    std::vector<std::size_t> FJobs;
    bool FDone = false;
  };

private:
  struct TSlot {
    bool Done = false;
    bool Taken = false;
    std::exception_ptr Error;
  };
  struct TQueued {
    std::size_t Index;
    std::function<void()> Job;
  };
  void Work();
  void Finish(std::size_t index, std::exception_ptr error);
  // The slot of a job, nullptr once it was waited for and dropped; under the lock.
  TSlot* SlotAt(std::size_t index);
  std::size_t SlotCount() const { return FFirstSlot + FSlots.size(); }

  std::mutex FMutex;
  std::condition_variable FQueued;    // a job was queued, or the pool stops
  std::condition_variable FStarted;   // a job left the queue
  std::condition_variable FFinished;  // a job finished
  std::deque<TQueued> FQueue;
  // The jobs from FFirstSlot on; those waited for leave from the front, so
  // a run of a few hundred thousand jobs holds only the ones under way.
  std::deque<TSlot> FSlots;
  std::size_t FFirstSlot = 0;
  std::size_t FQueueLimit;
  bool FStopping = false;
  std::vector<std::thread> FThreads;
};
