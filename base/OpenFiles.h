#pragma once
// The open files a process may hold: its limit raised as far as it may go,
// the descriptors it has left, and how many files a pool of workers may keep
// in flight within them.
#include <cstddef>

// Files a worker may have made ahead of the one being named, where the limit
// allows: enough that a worker rarely waits for its turn.
inline constexpr std::size_t FilesAheadPerWorker = 4;

// Raises the soft limit on open files to the hard one, as servers do; a limit
// that cannot be raised stays. Returns the soft limit in effect afterwards.
std::size_t RaiseOpenFileLimit();
// The descriptors the soft limit leaves free now, less `reserve` (0 at
// least): the limit less those open, counted in /proc/self/fd, or where there
// is no /proc, up to the lowest free one.
std::size_t FreeDescriptors(std::size_t reserve);

struct TFilesInFlight {
  unsigned Workers = 0;
  std::size_t Ahead = 0;  // files made ahead of the one being named
};
// How many of `workers` to start and how many files to make ahead, when a
// file in flight holds up to `perFile` descriptors and `free` are left. The
// files ahead and the one being named must all fit: at most
// FilesAheadPerWorker per worker, and where not even one per worker fits, as
// many workers as files ahead fit (none: one file after another).
TFilesInFlight FilesInFlightFor(unsigned workers, std::size_t perFile, std::size_t free);
