/*
 * Collects descriptors per thread and closes them in runs. Batches nest: a new one takes over as
 * the thread's current batch, and its destructor puts the outer one back. They must therefore end
 * in reverse order, on the thread that made them.
 */
#include "base/BatchedCloses.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

thread_local TBatchedCloses* Current = nullptr;

void CloseRun(int first, int last) {
  if (first < last && close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0) return;
  for (int handle = first; handle <= last; ++handle) close(handle);
}

}  // namespace

TBatchedCloses::TBatchedCloses(std::size_t most) : FMost(most), FOuter(Current) {
  FHeld.reserve(most);
  Current = this;
}

TBatchedCloses::~TBatchedCloses() {
  CloseAll();
  Current = FOuter;
}

void TBatchedCloses::CloseSoon(int handle) {
  if (handle < 0) return;
  TBatchedCloses* batch = Current;
  if (batch == nullptr || batch->FMost == 0) {
    close(handle);
    return;
  }
  if (batch->FHeld.size() == batch->FMost) batch->CloseAll();
  batch->FHeld.push_back(handle);
}

// A close_range that fails (a kernel without it) leaves the run open: it is
// closed one by one then.
void TBatchedCloses::CloseAll() {
  // Sorting brings neighbours together: 7, 5, 9, 6 closes as the run 5 to 7, then 9 alone.
  std::sort(FHeld.begin(), FHeld.end());
  for (std::size_t first = 0; first < FHeld.size();) {
    std::size_t last = first;
    while (last + 1 < FHeld.size() && FHeld[last + 1] == FHeld[last] + 1) ++last;
    CloseRun(FHeld[first], FHeld[last]);
    first = last + 1;
  }
  FHeld.clear();
}
