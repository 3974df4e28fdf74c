#include "base/FolderHandle.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "base/FileHandles.h"
#include "base/Paths.h"

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// One step at a time from the root or the current folder: each step is
// resolved by the kernel relative to the folder before it, ".." and links
// included, so the result is the folder the whole path names.
int OpenStepByStep(std::string_view path) {
  int at = open(path.starts_with(PathDelim) ? "/" : ".", FolderFlags);
  std::size_t start = 0;
  while (at >= 0 && start < path.size()) {
    std::size_t end = path.find(PathDelim, start);
    if (end == std::string_view::npos) end = path.size();
    const std::string step(path.substr(start, end - start));
    start = end + 1;
    if (step.empty()) continue;
    const int next = openat(at, step.c_str(), FolderFlags);
    const int error = errno;
    close(at);
    errno = error;
    at = next;
  }
  return at;
}

int OpenFolder(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  const int fd = open(path.c_str(), FolderFlags);
  if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  return OpenStepByStep(path);
}

}  // namespace

TFolderHandle::TFolderHandle(const std::string& path) {
  FHandle = OpenFolder(path);
  if (FHandle < 0) FError = errno;
  LearnFileSystem();
}

TFolderHandle::TFolderHandle(const TFolderHandle& parent, const std::string& name) {
  FHandle = parent.Opened() ? openat(parent.Handle(), name.c_str(), FolderFlags | O_NOFOLLOW) : -1;
  if (FHandle < 0) FError = parent.Opened() ? errno : parent.Error();
  LearnFileSystem();
}

// A folder whose file system cannot be told is taken for one that writes on
// close: that costs a check, never a lost error.
void TFolderHandle::LearnFileSystem() {
  static constexpr long LocalFileSystems[] = {
      0xEF53,      // ext2, ext3, ext4
      0x58465342,  // XFS
      0x9123683E,  // Btrfs
      0x01021994,  // tmpfs
      0x2FC12FC1,  // ZFS
      0xF2F52010,  // F2FS
      0x4d44,      // FAT
      0x2011BAB0,  // exFAT
      0x5346544E,  // NTFS (ntfs3)
      0x794C7630,  // overlayfs
  };
  struct statfs info {};
  if (FHandle < 0) return;
  FWritesOnClose = true;
  if (fstatfs(FHandle, &info) != 0) return;
  for (const long type : LocalFileSystems)
    if (static_cast<long>(info.f_type) == type) FWritesOnClose = false;
}

TFolderHandle::~TFolderHandle() {
  if (FHandle >= 0) close(FHandle);
}

bool TFolderHandle::LockExclusive() { return FileLock(FHandle, TFileLock::Exclusive); }

bool TFolderHandle::Entry(const std::string& name, struct stat& info) const {
  if (FHandle < 0) {
    errno = FError;
    return false;
  }
  return fstatat(FHandle, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool TFolderHandle::Target(const std::string& name, struct stat& info) const {
  if (FHandle < 0) {
    errno = FError;
    return false;
  }
  return fstatat(FHandle, name.c_str(), &info, 0) == 0;
}
