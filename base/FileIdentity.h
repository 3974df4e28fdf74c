#pragma once
// A file as the system knows it: its device and inode. Two paths, links or
// open handles lead to the same file exactly when their identities are equal,
// whatever the paths' text says.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <compare>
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

// A fixed set of files, kept sorted: 16 bytes a file, so that the pictures of
// a very large album fit in little memory.
class TFileIdentitySet {
public:
  TFileIdentitySet() = default;
  explicit TFileIdentitySet(std::vector<TFileIdentity> files) : FFiles(std::move(files)) {
    std::sort(FFiles.begin(), FFiles.end());
    FFiles.erase(std::unique(FFiles.begin(), FFiles.end()), FFiles.end());
  }
  bool contains(const TFileIdentity& file) const { return std::binary_search(FFiles.begin(), FFiles.end(), file); }

private:
  std::vector<TFileIdentity> FFiles;
};
