#pragma once
// Closing the descriptors of thousands of small files, one after another,
// costs a system call each. While a TBatchedCloses lives on a thread, the
// descriptors that thread hands to CloseSoon are held, a few at a time, and
// closed together: each run of consecutive numbers in one close_range call.
// Elsewhere CloseSoon closes at once. A run never spans a descriptor that was
// not handed over, so nothing the thread did not give up is closed.
#include <cstddef>
#include <vector>

class TBatchedCloses {
public:
  // Holds at most `most` descriptors; 0 holds none (each closes at once).
  explicit TBatchedCloses(std::size_t most);
  ~TBatchedCloses();
  TBatchedCloses(const TBatchedCloses&) = delete;
  TBatchedCloses& operator=(const TBatchedCloses&) = delete;

  static void CloseSoon(int handle);
  // Closes every descriptor held.
  void CloseAll();

private:
  std::vector<int> FHeld;
  std::size_t FMost;
  TBatchedCloses* FOuter;
};
