#include "base/FileHandles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// File systems without flock support are used without locks rather than
// refused; the copier checks file identity separately.
bool LockUnsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

bool TakeLock(int fd, int operation) {
  for (;;) {
    if (flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (LockUnsupported(errno)) return true;
    if (errno == EWOULDBLOCK) errno = EBUSY;
    return false;
  }
}

int Fail(int fd, int error) {
  close(fd);
  errno = error;
  return -1;
}

bool IsReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

int OpenExisting(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0) return Fail(fd, errno);
  if (IsReadOnly(info)) return Fail(fd, EACCES);
  if (!TakeLock(fd, LOCK_EX)) return Fail(fd, errno);
  if (S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) return Fail(fd, errno);
  return fd;
}

}  // namespace

bool FileLock(int fd, TFileLock lock) { return TakeLock(fd, lock == TFileLock::Shared ? LOCK_SH : LOCK_EX); }

int FileOpenRegular(const std::string& path, struct stat* status) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it means
  // nothing for a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat own {};
  struct stat& info = status != nullptr ? *status : own;
  if (fstat(fd, &info) != 0) return Fail(fd, errno);
  if (S_ISDIR(info.st_mode)) return Fail(fd, EISDIR);
  if (!S_ISREG(info.st_mode)) return Fail(fd, EINVAL);
  if (!TakeLock(fd, LOCK_SH)) return Fail(fd, errno);
  return fd;
}

int FileOpenShared(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0) return Fail(fd, errno);
  if (S_ISDIR(info.st_mode)) return Fail(fd, EISDIR);
  if (!TakeLock(fd, LOCK_SH)) return Fail(fd, errno);
  return fd;
}

int FileCreateExclusive(const std::string& path) {
  // A new file is created with O_EXCL so that it is never mistaken for an
  // existing read-only one when the umask leaves it without write bits.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (!TakeLock(fd, LOCK_EX)) return Fail(fd, errno);
      return fd;
    }
    if (errno != EEXIST) return -1;
    const int existing = OpenExisting(path);
    if (existing >= 0 || errno != ENOENT) return existing;
  }
  return -1;
}

std::string SysErrorMessage(int error) { return std::strerror(error); }
