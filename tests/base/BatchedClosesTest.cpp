#include "base/BatchedCloses.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

bool IsOpen(int handle) { return fcntl(handle, F_GETFD) != -1; }

std::vector<int> OpenSome(int count) {
  std::vector<int> handles;
  for (int i = 0; i < count; ++i) handles.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
  return handles;
}

// Handed over, a descriptor is closed when the batch is full or goes; one
// not handed over stays open, also between the numbers of a run.
TEST(BatchedCloses, ClosesWhatItIsGivenAndNothingElse) {
  std::vector<int> handles = OpenSome(7);
  {
    TBatchedCloses batch(4);
    for (const std::size_t i : {0u, 1u, 3u, 4u}) TBatchedCloses::CloseSoon(handles[i]);
    EXPECT_TRUE(IsOpen(handles[0])) << "held until the batch is full";
    TBatchedCloses::CloseSoon(handles[5]);  // the fifth: the four held are closed first
    for (const std::size_t i : {0u, 1u, 3u, 4u}) EXPECT_FALSE(IsOpen(handles[i])) << i;
    EXPECT_TRUE(IsOpen(handles[2])) << "between two runs, not handed over";
    EXPECT_TRUE(IsOpen(handles[5]));
  }
  EXPECT_FALSE(IsOpen(handles[5])) << "closed as the batch goes";
  EXPECT_TRUE(IsOpen(handles[2]));
  EXPECT_TRUE(IsOpen(handles[6]));
  TBatchedCloses::CloseSoon(handles[6]);
  EXPECT_FALSE(IsOpen(handles[6])) << "without a batch, at once";
  close(handles[2]);
}

}  // namespace
