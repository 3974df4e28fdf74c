// Small files go to the workers a few to a job; each is still named in the
// run's order, and a failure stays with its own file.
#include "album/OrderedJobs.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/WorkerPool.h"
#include "tests/support/RecordingProgress.h"

namespace {

TAlbumFile File(const std::string& name) {
  static std::vector<std::unique_ptr<std::string>> names;  // the file's name is a view
  names.push_back(std::make_unique<std::string>(name));
  return TAlbumFile{TFileKind::Page, {}, *names.back(), TFileAction::Create};
}

}  // namespace

TEST(OrderedJobs, ASmallFileThatFailsInAJobOfSeveralFailsInItsOwnTurn) {
  TRecordingProgress progress;
  std::vector<std::string> named;
  try {
    TOrderedJobs jobs(progress, std::make_unique<TWorkerPool>(3));
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) {
      const std::string file = name;
      jobs.AddSmall(File(file), [&named, file]() -> TOrderedJobs::TName {
        if (file == "c") throw std::runtime_error("c failed");
        return [&named, file] { named.push_back(file); };
      });
    }
    jobs.Finish();
    FAIL() << "the failure was not raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "c failed");
  }
  EXPECT_EQ(named, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(progress.Files, (std::vector<std::string>{"create a", "create b"}));
}

TEST(OrderedJobs, SmallFilesAreNamedInTheRunsOrderWhateverTheirJobs) {
  TRecordingProgress progress;
  std::vector<std::string> named;
  TOrderedJobs jobs(progress, std::make_unique<TWorkerPool>(4));
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) {
    const std::string file = "page" + std::to_string(i);
    expected.push_back(file);
    const auto make = [&named, file]() -> TOrderedJobs::TName { return [&named, file] { named.push_back(file); }; };
    if (i % 7 == 3)
      jobs.Add(File(file), make);  // a large file among them
    else
      jobs.AddSmall(File(file), make);
  }
  jobs.Finish();
  EXPECT_EQ(named, expected);
}
