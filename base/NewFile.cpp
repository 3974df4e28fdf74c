#include "base/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "base/FileHandles.h"

namespace {

constexpr int NewFileFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t NewFileMode = 0666;  // less the umask, as for any new file
constexpr int Attempts = 100;

bool IsReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

int RefusalOfEntry(const struct stat& entry, TNameUse use, const TFileIdentitySet* kept) {
  if (use == TNameUse::CreateOnly) return EEXIST;
  if (S_ISDIR(entry.st_mode)) return EISDIR;
  if (!S_ISREG(entry.st_mode)) return 0;
  if (IsReadOnly(entry)) return EACCES;
  if (kept != nullptr && kept->contains(TFileIdentity::Of(entry))) return EBUSY;
  return 0;
}

// Hidden, unguessable and created exclusively, so that nothing already in the
// folder is ever opened under it.
std::string TemporaryName() {
  static std::mt19937_64 random{std::random_device{}()};
  char name[64];
  std::snprintf(name, sizeof name, ".velumbra-%016llx.tmp", static_cast<unsigned long long>(random()));
  return name;
}

bool SameEntry(int folder, const std::string& name, int handle) {
  struct stat entry {};
  struct stat file {};
  return fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && fstat(handle, &file) == 0 &&
         TFileIdentity::Of(entry) == TFileIdentity::Of(file);
}

}  // namespace

int TNewFile::Refusal(const TFolderHandle& folder, const std::string& name, TNameUse use,
                      const TFileIdentitySet* kept) {
  struct stat entry {};
  if (folder.Entry(name, entry)) return RefusalOfEntry(entry, use, kept);
  return errno == ENOENT && folder.Opened() ? 0 : errno;
}

// A free name, the common case, costs one call: the exclusive create. Only
// when something stands there is it looked at; a name that changes between
// the look and the create is looked at again.
TNewFile::TNewFile(const TFolderHandle& folder, std::string name, TNameUse use, const TFileIdentitySet* kept)
    : FFolder(folder), FName(std::move(name)) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (CreateFree() || errno != EEXIST || use == TNameUse::CreateOnly) break;
    struct stat entry {};
    if (!folder.Entry(FName, entry)) {
      if (errno == ENOENT) continue;
      break;
    }
    if ((errno = RefusalOfEntry(entry, use, kept)) != 0) break;
    if (!LockOldFile(entry)) {
      if (errno == EAGAIN) continue;
      break;
    }
    CreateTemporary();
    break;
  }
  if (FHandle < 0) {
    FError = errno != 0 ? errno : EEXIST;
    if (FOldFile >= 0) close(FOldFile);
    FOldFile = -1;
  }
}

TNewFile::~TNewFile() { GiveUp(); }

bool TNewFile::CreateFree() {
  if (!FFolder.Opened()) {
    errno = FFolder.Error();
    return false;
  }
  FHandle = openat(FFolder.Handle(), FName.c_str(), NewFileFlags, NewFileMode);
  return FHandle >= 0;
}

// A regular file in use by another opener keeps its name; anything else at the
// name is not opened at all (opening a device can have effects of its own).
// EAGAIN when the entry changed between the look and the open.
bool TNewFile::LockOldFile(const struct stat& entry) {
  if (!S_ISREG(entry.st_mode)) return true;
  FOldFile = openat(FFolder.Handle(), FName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (FOldFile < 0) {
    if (errno == EACCES) return true;  // unreadable to us: there is nothing to test the lock with
    if (errno == ENOENT || errno == ELOOP || errno == ENXIO) errno = EAGAIN;
    return false;
  }
  struct stat opened {};
  if (fstat(FOldFile, &opened) != 0 || TFileIdentity::Of(opened) != TFileIdentity::Of(entry)) {
    close(FOldFile);
    FOldFile = -1;
    errno = EAGAIN;
    return false;
  }
  return FileLock(FOldFile, TFileLock::Exclusive);
}

bool TNewFile::CreateTemporary() {
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    std::string temporary = TemporaryName();
    FHandle = openat(FFolder.Handle(), temporary.c_str(), NewFileFlags, NewFileMode);
    if (FHandle >= 0) {
      FTemporary = std::move(temporary);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TNewFile::Commit() {
  if (FHandle < 0) {
    errno = FError;
    return false;
  }
  if (!FTemporary.empty() && !TakeName()) {
    const int error = errno;
    GiveUp();
    errno = error;
    return false;
  }
  FReplaced = !FTemporary.empty();
  FTemporary.clear();
  close(FHandle);
  FHandle = -1;
  if (FOldFile >= 0) close(FOldFile);
  FOldFile = -1;
  return true;
}

// The complete file takes the name from the old entry in one step. Exchanging
// the two entries and then removing the old one under the temporary name
// spares ext4 the writeback it starts when a file is renamed over another (its
// guard for programs that forget to sync), which made replacing a large
// album's copies cost several times their first creation. Where the two cannot
// be exchanged (an older kernel, a file system without it, the entry gone),
// the file is renamed over the old entry; an entry that turned into a folder
// meanwhile is put back and refused as the rename would refuse it.
bool TNewFile::TakeName() {
  const int folder = FFolder.Handle();
  const char* temporary = FTemporary.c_str();
  const char* name = FName.c_str();
  if (renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) != 0)
    return renameat(folder, temporary, folder, name) == 0;
  if (unlinkat(folder, temporary, 0) == 0) return true;
  const int error = errno;
  renameat2(folder, temporary, folder, name, RENAME_EXCHANGE);
  errno = error;
  return false;
}

// Removes the new file, under whichever name it has, unless something else has
// taken that name meanwhile.
void TNewFile::GiveUp() {
  if (FHandle >= 0) {
    const std::string& name = FTemporary.empty() ? FName : FTemporary;
    if (SameEntry(FFolder.Handle(), name, FHandle)) unlinkat(FFolder.Handle(), name.c_str(), 0);
    close(FHandle);
    FHandle = -1;
  }
  if (FOldFile >= 0) close(FOldFile);
  FOldFile = -1;
}
