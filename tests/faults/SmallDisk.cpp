/*
 * Mounts a size-limited tmpfs on a folder and unmounts it again. The constructor leaves FProblem
 * empty only if the mount succeeded, and Mounted() reads just that. Root is checked first, since
 * both the namespace and the mount need it.
 */
#include "tests/faults/SmallDisk.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Done once: later mounts of this process stay out of the machine's own view.
void EnterPrivateMountNamespace() {
  static const bool entered = [] {
    if (unshare(CLONE_NEWNS) != 0) return false;
    // A new namespace keeps the shared propagation of the mounts it copies, so without this
    // recursive change to private later mounts could still spread outside.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  (void)entered;
}

std::string MountOptions(std::size_t bytes, std::size_t files) {
  std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  // Zero files sets no inode limit: 65536 bytes and 0 files give "size=65536,mode=0755".
  if (files > 0) options += ",nr_inodes=" + std::to_string(files);
  return options;
}

}  // namespace

TSmallDisk::TSmallDisk(std::string mountPoint, std::size_t bytes, std::size_t files)
    : FMountPoint(std::move(mountPoint)) {
  if (geteuid() != 0) {
    FProblem = "a small disk (tmpfs) can only be mounted by root; this test runs as uid " + std::to_string(geteuid());
    return;
  }
  EnterPrivateMountNamespace();
  const std::string options = MountOptions(bytes, files);
  if (mount("tmpfs", FMountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    FProblem = "mounting a tmpfs on " + FMountPoint + " failed: " + std::strerror(errno);
}

bool TSmallDisk::MakeReadOnly() {
  if (!Mounted()) return false;
  if (mount("tmpfs", FMountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0)
    return true;
  FProblem = "mounting " + FMountPoint + " again read-only failed: " + std::strerror(errno);
  return false;
}

TSmallDisk::~TSmallDisk() {
  if (!Mounted()) return;
  // A plain unmount fails while a file on the disk is still open; the lazy detach takes the
  // folder's mount away at once.
  if (umount2(FMountPoint.c_str(), 0) != 0) umount2(FMountPoint.c_str(), MNT_DETACH);
}
