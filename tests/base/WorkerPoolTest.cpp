/*
 * Exercises a pool that runs jobs on several threads, and a memory budget that makes a thread wait
 * for room. Submit returns an index; Wait and Done take it to tell when that job is over, and a
 * job's exception comes out of its Wait. RunInPieces and TBatch split a range of items into pieces
 * for the pool, or run it whole on the calling thread when given none.
 */
#include "base/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/MemoryBudget.h"

namespace {

using namespace std::chrono_literals;

// Waits for a condition with a generous deadline; false when it never held.
template <class F>
bool WaitFor(F condition) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(WorkerPool, RunsEveryJobAndHandsThemBackInSubmissionOrder) {
  TWorkerPool pool(3);
  // Each job writes its own slot, so no lock is needed. The vector is declared after the pool and
  // so goes before it: every job must have been waited for by then.
  std::vector<int> results(50, -1);
  for (int i = 0; i < 50; ++i) {
    const std::size_t index = pool.Submit([&results, i] { results[static_cast<std::size_t>(i)] = i * i; });
    EXPECT_EQ(index, static_cast<std::size_t>(i));
  }
  for (int i = 0; i < 50; ++i) {
    pool.Wait(static_cast<std::size_t>(i));
    EXPECT_EQ(results[static_cast<std::size_t>(i)], i * i);
  }
}

TEST(WorkerPool, CarriesAJobsExceptionToTheCallerWaitingForIt) {
  TWorkerPool pool(2);
  pool.Submit([] {});
  pool.Submit([] { throw std::runtime_error("picture 1 is damaged"); });
  pool.Submit([] {});
  // Job 2 is waited for first, to show that the failure of job 1 does not come out of another
  // job's Wait.
  pool.Wait(2);
  try {
    pool.Wait(1);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "picture 1 is damaged");
  }
  pool.Wait(1);  // raised once
  pool.Wait(0);
  EXPECT_TRUE(pool.Done(0));
}

TEST(WorkerPool, SubmitWaitsWhileTheQueueIsFull) {
  TWorkerPool pool(1, 2);
  std::atomic<bool> open{false};
  std::atomic<int> submitted{0};
  pool.Submit([&] { WaitFor([&] { return open.load(); }); });  // holds the one worker
  std::thread caller([&] {
    for (int i = 0; i < 4; ++i) {
      pool.Submit([] {});
      ++submitted;
    }
  });
  // One job runs and two are queued, so the caller's third Submit blocks with the count at 2.
  EXPECT_TRUE(WaitFor([&] { return submitted.load() == 2; })) << "submitted " << submitted.load();
  EXPECT_EQ(submitted.load(), 2) << "two jobs queued behind the running one";
  // Without this the join would last until the running job gives up after 30 seconds.
  open = true;
  caller.join();
  EXPECT_EQ(submitted.load(), 4);
  for (std::size_t i = 0; i < 5; ++i) pool.Wait(i);
}

TEST(WorkerPool, DoneTellsWithoutWaitingAndEachFailureIsRaisedAtItsOwnWait) {
  TWorkerPool pool(2);
  std::atomic<int> ran{0};
  for (int i = 0; i < 6; ++i)
    pool.Submit([&ran, i] {
      ++ran;
      if (i == 2 || i == 4) throw std::runtime_error("job " + std::to_string(i));
    });
  // Polls Done alone, so a job that threw must count as done before anyone has waited for it.
  EXPECT_TRUE(WaitFor([&] {
    for (std::size_t i = 0; i < 6; ++i)
      if (!pool.Done(i)) return false;
    return true;
  }));
  EXPECT_EQ(ran.load(), 6);
  for (std::size_t i = 0; i < 6; ++i) {
    try {
      pool.Wait(i);
      EXPECT_TRUE(i != 2 && i != 4) << "job " << i << " raised nothing";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "job " + std::to_string(i));
    }
  }
}

TEST(WorkerPool, DefaultsToOneWorkerPerCore) {
  TWorkerPool pool;
  EXPECT_EQ(pool.Workers(), TWorkerPool::DefaultWorkers());
  EXPECT_GE(pool.Workers(), 1u);
}

TEST(MemoryBudget, AReservationWaitsUntilTheMemoryIsFree) {
  TMemoryBudget budget(100);
  // Held by pointer so that it can be given back early: 70 + 50 exceeds 100, and the second
  // reservation gets its room only from the reset.
  auto first = std::make_unique<TMemoryBudget::TReservation>(budget, 70);
  std::atomic<bool> reserved{false};
  std::thread second([&] {
    const TMemoryBudget::TReservation reservation(budget, 50);
    reserved = true;
  });
  // Nothing to wait for but time: the second must still be waiting after a
  // while. (It cannot be shown that it waits for ever.)
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(reserved.load());
  first.reset();
  second.join();
  EXPECT_TRUE(reserved.load());
  // More than the whole budget takes the whole budget.
  const TMemoryBudget::TReservation all(budget, 1000);
}

}  // namespace

// Every item is worked on once, in pieces no larger than asked, with the
// pool and without; the first failing piece's exception comes only once
// every piece has run, so none still works on the caller's data.
TEST(WorkerPoolPieces, EveryItemOnceAndTheFirstFailureAfterAll) {
  TWorkerPool pool(4);
  for (TWorkerPool* on : {&pool, static_cast<TWorkerPool*>(nullptr)}) {
    SCOPED_TRACE(on != nullptr ? "on the pool" : "on the caller's thread");
    std::vector<std::atomic<int>> seen(1000);
    std::atomic<std::size_t> largest{0};
    TWorkerPool::RunInPieces(on, seen.size(), 64, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) ++seen[i];
      // Keeps the largest size seen: when another piece changed the value meanwhile, the failed
      // exchange loads it into was and the comparison runs again.
      std::size_t size = end - begin, was = largest.load();
      while (size > was && !largest.compare_exchange_weak(was, size)) {
      }
    });
    for (const auto& count : seen) ASSERT_EQ(count.load(), 1);
    EXPECT_EQ(largest.load(), on != nullptr ? 64u : 1000u);

    std::atomic<int> ran{0};
    TWorkerPool::TBatch batch(on, 1000, 64, [&](std::size_t begin, std::size_t end) {
      ++ran;
      // 1000 items in pieces of 64 make 16 pieces, the last one from 960 with 40 items. Items 128
      // and 640 each begin a piece, so two pieces fail, and the one from 128 is first in order.
      // Without a pool the single piece from 0 holds both.
      const auto holds = [&](std::size_t item) { return begin <= item && item < end; };
      if (holds(128) || holds(640)) throw std::runtime_error("piece from " + std::to_string(begin));
    });
    try {
      batch.Wait();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), on != nullptr ? "piece from 128" : "piece from 0");
    }
    EXPECT_EQ(ran.load(), on != nullptr ? 16 : 1);
  }
}
