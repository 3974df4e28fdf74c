#pragma once
// A file as the system knows it: its device and inode. Two paths, links or
// open handles lead to the same file exactly when their identities are equal,
// whatever the paths' text says.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

struct TFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;

  static TFileIdentity Of(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  }
  auto operator<=>(const TFileIdentity&) const = default;
};

// The user the process runs as, asked of the system once: a run compares it
// with the owner of every file it looks at.
inline uid_t RunningUser() {
  static const uid_t user = geteuid();
  return user;
}

// A fixed set of files: for each device its inodes, sorted, so that the
// pictures of a very large album take 8 bytes a file.
class TFileIdentitySet {
public:
  TFileIdentitySet() = default;
  explicit TFileIdentitySet(std::vector<TFileIdentity> files) {
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    FInodes.reserve(files.size());
    for (const TFileIdentity& file : files) {
      if (FDevices.empty() || FDevices.back().Device != file.Device) FDevices.push_back({file.Device, FInodes.size()});
      FInodes.push_back(file.Inode);
    }
  }

  bool contains(const TFileIdentity& file) const {
    for (std::size_t i = 0; i < FDevices.size(); ++i) {
      if (FDevices[i].Device != file.Device) continue;
      const auto first = FInodes.begin() + static_cast<std::ptrdiff_t>(FDevices[i].First);
      const auto last = i + 1 < FDevices.size() ? FInodes.begin() + static_cast<std::ptrdiff_t>(FDevices[i + 1].First)
                                                : FInodes.end();
      return std::binary_search(first, last, file.Inode);
    }
    return false;
  }

private:
  struct TDevice {
    std::uint64_t Device;
    std::size_t First;  // its first inode in FInodes
  };
  std::vector<TDevice> FDevices;  // in device order
  std::vector<std::uint64_t> FInodes;
};
