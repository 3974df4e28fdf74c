#include "album/SharedWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "album/OrderedJobs.h"
#include "tests/support/RecordingProgress.h"

namespace {

std::size_t Threads() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// The name is viewed, not held: names here outlive the runs.
TAlbumFile File(std::string_view name) { return {TFileKind::Page, {}, name, TFileAction::Create}; }

// A run that makes nothing starts no thread; the albums after the first
// that makes a file use its workers, and each still tells its files in its
// order.
TEST(SharedWorkers, StartWithTheFirstFileToMakeAndServeTheRunsAfterIt) {
  const std::size_t before = Threads();
  TSharedWorkers shared;
  std::atomic<int> made = 0;
  const auto make = [&] { return TOrderedJobs::TName([&] { ++made; }); };
  TRecordingProgress first, second, third;
  {
    TOrderedJobs told(first, 3, &shared);
    for (const char* name : {"a", "b"}) told.Add(File(name), {});
    told.Finish();
  }
  EXPECT_EQ(Threads(), before);
  {
    TOrderedJobs making(second, 3, &shared);
    for (const char* name : {"c", "d", "e"}) making.Add(File(name), make);
    making.Finish();
  }
  // ThreadSanitizer starts a thread of its own with the first one the
  // program starts.
  const std::size_t started = Threads();
  EXPECT_GE(started, before + 3);
  EXPECT_LE(started, before + 4);
  {
    TOrderedJobs again(third, 3, &shared);
    for (const char* name : {"f", "g"}) again.Add(File(name), make);
    again.Finish();
  }
  EXPECT_EQ(Threads(), started);
  EXPECT_EQ(made, 5);
  EXPECT_EQ(first.Files, (std::vector<std::string>{"create a", "create b"}));
  EXPECT_EQ(second.Files, (std::vector<std::string>{"create c", "create d", "create e"}));
  EXPECT_EQ(third.Files, (std::vector<std::string>{"create f", "create g"}));
}

// An album that fails leaves the shared workers to the next one: what it made
// ahead is waited for before its run goes.
TEST(SharedWorkers, AFailedRunLeavesThemToTheNext) {
  TSharedWorkers shared;
  TRecordingProgress failed, next;
  std::atomic<int> made = 0;
  try {
    TOrderedJobs jobs(failed, 2, &shared);
    jobs.Add(File("bad"), []() -> TOrderedJobs::TName { throw std::runtime_error("no"); });
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
      jobs.Add(File(name), [&] { return TOrderedJobs::TName([&] { ++made; }); });
    jobs.Finish();
    FAIL() << "the failure was not raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "no");
  }
  EXPECT_EQ(made, 0);  // made ahead, never named
  TOrderedJobs jobs(next, 2, &shared);
  jobs.Add(File("good"), [&] { return TOrderedJobs::TName([&] { ++made; }); });
  jobs.Finish();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(next.Files, (std::vector<std::string>{"create good"}));
}

}  // namespace
