/*
 * Works out how many files can be open at once from the process's descriptor limit.
 * FreeDescriptors reads the limit afresh, subtracts what is open and a reserve, and
 * FilesInFlightFor divides such a number among workers. A limit that cannot be read counts as 0.
 */
#include "base/OpenFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

std::size_t AsSize(rlim_t limit) {
  return limit == RLIM_INFINITY || limit > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(limit);
}

// Every entry but the dots and the descriptor the listing itself holds.
std::size_t CountedOpenFiles() {
  DIR* entries = opendir("/proc/self/fd");
  if (entries == nullptr) return 0;
  std::size_t count = 0;
  while (const dirent* entry = readdir(entries))
    if (entry->d_name[0] != '.') ++count;
  closedir(entries);
  // The listing's own descriptor is taken off; 0 also tells FreeDescriptors to fall back on the
  // probe.
  return count > 0 ? count - 1 : 0;
}

// Without /proc: the descriptors below the lowest free one are all open.
std::size_t LowestFreeDescriptor() {
  // open returns the lowest free number, so 7 means 0 to 6 are taken; open ones above a gap are
  // missed.
  const int probe = open("/", O_PATH | O_CLOEXEC);
  if (probe < 0) return 0;
  close(probe);
  return static_cast<std::size_t>(probe);
}

}  // namespace

std::size_t RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur != limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return AsSize(limit.rlim_cur);
}

std::size_t FreeDescriptors(std::size_t reserve) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const std::size_t counted = CountedOpenFiles();
  const std::size_t open = counted > 0 ? counted : LowestFreeDescriptor();
  const std::size_t taken = open + reserve;
  const std::size_t soft = AsSize(limit.rlim_cur);
  // Compared first, as the unsigned subtraction would wrap.
  return soft > taken ? soft - taken : 0;
}

TFilesInFlight FilesInFlightFor(unsigned workers, std::size_t perFile, std::size_t free) {
  if (workers == 0) return {};
  const std::size_t held = perFile > 0 ? free / perFile : SIZE_MAX;  // files that fit at once
  // One file is set aside for the one being named. With 4 workers and 3 descriptors per file, 30
  // free hold 10 files and give {4, 9}; 10 free hold 3 and give {2, 2}.
  const std::size_t ahead = std::min(held > 0 ? held - 1 : 0, FilesAheadPerWorker * workers);
  if (ahead >= workers) return {workers, ahead};
  return {static_cast<unsigned>(ahead), ahead};
}
