/*
 * Checks how the limit on open descriptors becomes a number of workers and of files read ahead.
 * The first test is plain arithmetic on given numbers. The others change the process itself, by
 * opening descriptors or lowering the soft limit, and put it back.
 */
#include "base/OpenFiles.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OpenFiles, FilesInFlightFitTheDescriptorsLeft) {
  // At 3 descriptors a file, the files ahead come to free / 3 - 1, at most four per worker: 500
  // gives 166 - 1 = 165, below 64 x 4 = 256.
  const struct {
    const char* What;
    unsigned Workers;
    std::size_t Free;
    TFilesInFlight Sized;
  } cases[] = {
      {"an ample limit: four files ahead per worker", 8, 1000, {8, 32}},
      {"a tight limit: fewer files ahead, every worker", 64, 500, {64, 165}},
      {"just one file ahead per worker", 8, 27, {8, 8}},
      {"not one per worker: fewer workers", 400, 1000, {332, 332}},
      {"a tiny limit: one worker", 8, 6, {1, 1}},
      {"room for one file only: none", 8, 5, {0, 0}},
      {"no room at all: none", 8, 0, {0, 0}},
      {"no workers asked", 0, 1000, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TFilesInFlight sized = FilesInFlightFor(c.Workers, 3, c.Free);
    EXPECT_EQ(sized.Workers, c.Sized.Workers);
    EXPECT_EQ(sized.Ahead, c.Sized.Ahead);
  }
}

TEST(OpenFiles, FreeDescriptorsCountThoseOpenAndTheReserve) {
  const std::size_t before = FreeDescriptors(0);
  std::vector<int> opened;
  for (int i = 0; i < 5; ++i) opened.push_back(open("/", O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(FreeDescriptors(0), before - 5);
  EXPECT_EQ(FreeDescriptors(10), before - 15);
  // The reserve exceeds what is free, so the count stops at 0 instead of wrapping round.
  EXPECT_EQ(FreeDescriptors(before + 100), 0u);
  for (const int fd : opened) close(fd);
  EXPECT_EQ(FreeDescriptors(0), before);
}

TEST(OpenFiles, TheSoftLimitIsRaisedToTheHardOne) {
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
  ASSERT_GT(previous.rlim_max, 64u);
  const rlimit lowered{64, previous.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  const std::size_t got = RaiseOpenFileLimit();
  rlimit now{};
  getrlimit(RLIMIT_NOFILE, &now);
  // Restored before the checks, as the limit holds for the whole process.
  setrlimit(RLIMIT_NOFILE, &previous);
  EXPECT_EQ(now.rlim_cur, previous.rlim_max);
  EXPECT_EQ(got, previous.rlim_max == RLIM_INFINITY ? SIZE_MAX : previous.rlim_max);
}

}  // namespace
