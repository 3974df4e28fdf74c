/*
 * Records the device and inode of each picture marked Copy, once at construction, and compares
 * later paths against that set through the same lookup.
 */
#include "SourceFiles.h"

#include <sys/stat.h>

namespace {

bool Identity(const std::string& path, std::pair<std::uint64_t, std::uint64_t>& identity) {
  struct stat info {};
  // stat follows links, so a link to a picture yields the picture's own identity.
  if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  return true;
}

}  // namespace

TSourceFiles::TSourceFiles(const std::vector<TAlbumPicture>& pictures) {
  std::pair<std::uint64_t, std::uint64_t> identity;
  for (const auto& picture : pictures) {
    if (picture.Copy && Identity(picture.Source, identity)) FFiles.insert(identity);
  }
}

bool TSourceFiles::Contains(const std::string& path) const {
  std::pair<std::uint64_t, std::uint64_t> identity;
  return !FFiles.empty() && Identity(path, identity) && FFiles.contains(identity);
}
