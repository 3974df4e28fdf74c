#include "base/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>

#include "base/BatchedCloses.h"
#include "base/FileHandles.h"
#include "base/SpareFiles.h"

namespace {

constexpr int TemporaryFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t NewFileMode = 0666;  // less the umask, as for any new file
constexpr int Attempts = 100;
constexpr std::string_view TemporaryPrefix = ".velumbra-", TemporarySuffix = ".tmp";
constexpr std::size_t TemporaryDigits = 16;

bool IsReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

int RefusalOfEntry(const struct stat& entry, TNameUse use, const TFileIdentitySet* kept) {
  if (use == TNameUse::CreateOnly) return EEXIST;
  if (S_ISDIR(entry.st_mode)) return EISDIR;
  if (!S_ISREG(entry.st_mode)) return 0;
  if (IsReadOnly(entry)) return EACCES;
  if (kept != nullptr && kept->contains(TFileIdentity::Of(entry))) return EBUSY;
  return 0;
}

bool SameEntry(int folder, const std::string& name, int handle) {
  struct stat entry {};
  struct stat file {};
  return fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && fstat(handle, &file) == 0 &&
         TFileIdentity::Of(entry) == TFileIdentity::Of(file);
}

// The permission bits a new file of the process gets: 0666 less the umask,
// as the kernel tells it (-1 where it does not). The umask is read, never
// set: setting it to learn it would race with the other threads' files.
int FreshFileMode() {
  static const int mode = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("Umask:"))
        return static_cast<int>(NewFileMode & ~std::strtoul(line.c_str() + 6, nullptr, 8));
    return -1;
  }();
  return mode;
}

// Whether an old file, as it stands under its temporary name once replaced,
// may be written anew as a spare: a regular file of ours with no other name
// and the permissions a new file would get.
bool IsRecyclable(const struct stat& old) {
  return S_ISREG(old.st_mode) && old.st_nlink == 1 && old.st_uid == RunningUser() &&
         static_cast<int>(old.st_mode & 07777) == FreshFileMode();
}

// Whether the file has no other name and no one but this descriptor has it
// open: a write lease is granted only then, and is let go at once. An
// opener that came between the two waits for the second, and a broken lease
// signals SIGURG, which does nothing, rather than SIGIO, which would end the
// process.
bool IsOpenedOnlyHere(int handle) {
  struct stat file {};
  if (fstat(handle, &file) != 0 || file.st_nlink != 1) return false;
  if (fcntl(handle, F_SETSIG, SIGURG) != 0 || fcntl(handle, F_SETLEASE, F_WRLCK) != 0) return false;
  fcntl(handle, F_SETLEASE, F_UNLCK);
  return true;
}

// A kernel or file system without unnamed files, or without renaming that
// refuses to replace.
bool NotSupportedHere(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

}  // namespace

int TNewFile::Refusal(const TFolderHandle& folder, const std::string& name, TNameUse use,
                      const TFileIdentitySet* kept) {
  struct stat entry {};
  if (folder.Entry(name, entry)) return RefusalOfEntry(entry, use, kept);
  return errno == ENOENT && folder.Opened() ? 0 : errno;
}

// Hidden, unguessable and created exclusively, so that nothing already in the
// folder is ever opened under it. Each thread draws from its own generator,
// as the album writes files from several at once.
std::string TNewFile::TemporaryName() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char name[64];
  std::snprintf(name, sizeof name, "%s%016llx%s", TemporaryPrefix.data(), static_cast<unsigned long long>(random()),
                TemporarySuffix.data());
  return name;
}

bool TNewFile::IsTemporaryName(std::string_view name) {
  if (name.size() != TemporaryPrefix.size() + TemporaryDigits + TemporarySuffix.size() ||
      !name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix))
    return false;
  for (const char c : name.substr(TemporaryPrefix.size(), TemporaryDigits))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

TNewFile::TNewFile(const TFolderHandle& folder, std::string name, TNameUse use, const TFileIdentitySet* kept,
                   const TFileIdentity* expected, TSpareFiles* spares)
    : FFolder(folder), FName(std::move(name)), FExpected(expected), FSpares(spares) {
  errno = 0;
  if (use == TNameUse::CreateOnly)
    BeginUnnamed();
  else
    BeginAtName(kept);
  if (FHandle < 0) {
    FError = errno != 0 ? errno : EEXIST;
    if (FOldFile >= 0) close(FOldFile);
    FOldFile = -1;
  }
}

// A name only to be created is not looked at: linking the file in refuses a
// taken name anyway.
bool TNewFile::BeginUnnamed() {
  if (!FFolder.Opened()) {
    errno = FFolder.Error();
    return false;
  }
  return CreateUnnamed() || (NotSupportedHere(errno) && CreateTemporary());
}

// The name is looked at once; what stands there decides the way. A name that
// changes between the look and the lock of the old file is looked at again.
bool TNewFile::BeginAtName(const TFileIdentitySet* kept) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat entry {};
    if (!FFolder.Entry(FName, entry)) return errno == ENOENT && BeginUnnamed();
    if (FExpected != nullptr && TFileIdentity::Of(entry) != *FExpected) {
      errno = ESTALE;
      return false;
    }
    if ((errno = RefusalOfEntry(entry, TNameUse::CreateOrReplace, kept)) != 0) return false;
    if (!LockOldFile(entry)) {
      if (errno == EAGAIN) continue;
      return false;
    }
    FTaken = true;
    return CreateTemporary();
  }
  return false;
}

TNewFile::~TNewFile() { GiveUp(); }

// A removed folder refuses unnamed files with EPERM; it is told as the
// missing folder it is.
bool TNewFile::CreateUnnamed() {
  FHandle = openat(FFolder.Handle(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, NewFileMode);
  if (FHandle >= 0) return true;
  struct stat folder {};
  if (errno == EPERM && fstat(FFolder.Handle(), &folder) == 0 && folder.st_nlink == 0) errno = ENOENT;
  return false;
}

// A regular file in use by another opener keeps its name; anything else at the
// name is not opened at all (opening a device can have effects of its own).
// EAGAIN when the entry changed between the look and the open. Where the old
// file may become a spare it is opened for writing too, when it can be
// without waiting on anyone (a lease another holds) or being refused.
bool TNewFile::LockOldFile(const struct stat& entry) {
  if (!S_ISREG(entry.st_mode)) return true;
  constexpr int OldFileFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  if (FSpares != nullptr) FOldFile = openat(FFolder.Handle(), FName.c_str(), O_RDWR | OldFileFlags);
  FOldWritable = FOldFile >= 0;
  if (FOldFile < 0) FOldFile = openat(FFolder.Handle(), FName.c_str(), O_RDONLY | OldFileFlags);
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
  if (FSpares != nullptr && TakeSpare()) return true;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    std::string temporary = TemporaryName();
    FHandle = openat(FFolder.Handle(), temporary.c_str(), TemporaryFlags, NewFileMode);
    if (FHandle >= 0) {
      FTemporary = std::move(temporary);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// A spare is written from its start; it is already open and named. One
// that someone else opened meanwhile is removed instead.
bool TNewFile::TakeSpare() {
  while (std::optional<TSpareFiles::TSpare> spare = FSpares->Take()) {
    if (!IsOpenedOnlyHere(spare->Handle)) {
      FSpares->Discard(*spare);
      continue;
    }
    FHandle = spare->Handle;
    FTemporary = std::move(spare->Name);
    FSpareSize = spare->Size;
    return true;
  }
  return false;
}

bool TNewFile::CutAt(off_t size) {
  if (FSpareSize < 0) return true;
  if (size < FSpareSize && ftruncate(FHandle, size) != 0) return false;
  FSpareSize = -1;
  return true;
}

// A file written into a spare ends where the writing ended, not where the
// old file did (unless its writer said so already).
bool TNewFile::TrimSpare() {
  if (FSpareSize < 0) return true;
  const off_t end = lseek(FHandle, 0, SEEK_CUR);
  return end >= 0 && CutAt(end);
}

bool TNewFile::Commit(bool closeSoon) {
  if (FHandle < 0) {
    errno = FError;
    return false;
  }
  const bool named = TrimSpare() && Flush() &&
                     (FTaken               ? TakeName()
                      : FTemporary.empty() ? LinkUnnamed()
                                           : RenameFree());
  if (!named) {
    const int error = errno;
    GiveUp();
    errno = error;
    return false;
  }
  fstat(FHandle, &FWritten);
  FReplaced = FTaken;
  FTemporary.clear();
  if (closeSoon && !FFolder.WritesOnClose())
    TBatchedCloses::CloseSoon(FHandle);
  else
    close(FHandle);
  FHandle = -1;
  if (FOldFile >= 0) close(FOldFile);
  FOldFile = -1;
  return true;
}

// Closing a duplicate of the handle makes a file system that writes on close
// (NFS, for one) send what it holds and tell what failed while the file can
// still be given up; the last close, once the file has its name, then has
// nothing left to report. A local file system reports a failed write when
// the write is made, so the two calls are spared there.
bool TNewFile::Flush() const {
  assert(FHandle >= 0);
  if (!FFolder.WritesOnClose()) return true;
  const int duplicate = fcntl(FHandle, F_DUPFD_CLOEXEC, 0);
  return duplicate >= 0 && (close(duplicate) == 0 || errno == EINTR);
}

// The unnamed file gets its name; EEXIST if anything took the name meanwhile.
// Through the process's folder of open files in /proc any user may link an
// open unnamed file; that folder is opened once, which spares every link the
// walk through /proc. Without /proc only a privileged user can.
bool TNewFile::LinkUnnamed() {
  static const int openFiles = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (openFiles < 0) return linkat(FHandle, "", FFolder.Handle(), FName.c_str(), AT_EMPTY_PATH) == 0;
  char number[16] = {};
  std::to_chars(number, number + sizeof number - 1, FHandle);
  return linkat(openFiles, number, FFolder.Handle(), FName.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The temporary file takes the free name without replacing anything. A file
// system that cannot rename that way gets a hard link and the temporary name
// removed; one without hard links either (FAT) gets a look at the name and a
// plain rename, which only a program racing for the very name, against the
// album folder's lock, could get between.
bool TNewFile::RenameFree() {
  const int folder = FFolder.Handle();
  const char* temporary = FTemporary.c_str();
  const char* name = FName.c_str();
  if (renameat2(folder, temporary, folder, name, RENAME_NOREPLACE) == 0) return true;
  if (!NotSupportedHere(errno)) return false;
  if (linkat(folder, temporary, folder, name, 0) == 0) {
    unlinkat(folder, temporary, 0);
    return true;
  }
  if (errno == EEXIST) return false;
  struct stat entry {};
  if (FFolder.Entry(FName, entry) || errno != ENOENT) {
    errno = EEXIST;
    return false;
  }
  return renameat(folder, temporary, folder, name) == 0;
}

// The complete file takes the name from the old entry in one step. Exchanging
// the two entries and then removing the old one under the temporary name
// spares ext4 the writeback it starts when a file is renamed over another (its
// guard for programs that forget to sync), which made replacing a large
// album's copies cost several times their first creation. Where the two cannot
// be exchanged (an older kernel, a file system without it), the file is
// renamed over the old entry; an entry that turned into a folder meanwhile is
// put back and refused as the rename would refuse it.
bool TNewFile::TakeName() {
  if (ExchangeChecked()) return true;
  if (errno == ESTALE || errno == EISDIR || !NotSupportedHere(errno)) return false;
  struct stat entry {};
  if (FExpected != nullptr && (!FFolder.Entry(FName, entry) || TFileIdentity::Of(entry) != *FExpected)) {
    errno = ESTALE;
    return false;
  }
  return renameat(FFolder.Handle(), FTemporary.c_str(), FFolder.Handle(), FName.c_str()) == 0;
}

// Exchanges the entries and removes the old one, now under the temporary
// name, unless it is not the file that was to be replaced (ESTALE) or cannot
// be removed (a folder): then the two change places back.
bool TNewFile::ExchangeChecked() {
  const int folder = FFolder.Handle();
  const char* temporary = FTemporary.c_str();
  const char* name = FName.c_str();
  if (renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) != 0) {
    if (errno == ENOENT) errno = EINVAL;  // the old entry is gone: the plain rename takes the free name
    return false;
  }
  struct stat old {};
  int error = 0;
  if (FExpected != nullptr && (!FFolder.Entry(FTemporary, old) || TFileIdentity::Of(old) != *FExpected))
    error = ESTALE;
  else if (!KeepAsSpare(old) && unlinkat(folder, temporary, 0) != 0)
    error = errno;
  if (error == 0) return true;
  renameat2(folder, temporary, folder, name, RENAME_EXCHANGE);
  errno = error;
  return false;
}

// The old file, checked as the expected one under its temporary name and
// open here for writing, becomes a spare; whether anyone else has it open
// is asked when it is taken, just before it is written into.
bool TNewFile::KeepAsSpare(const struct stat& old) {
  if (FSpares == nullptr || FExpected == nullptr || !FOldWritable || FFolder.WritesOnClose() || !IsRecyclable(old))
    return false;
  if (!FSpares->Keep({FOldFile, FTemporary, old.st_size})) return false;
  FOldFile = -1;
  return true;
}

// Removes the new file under its temporary name, unless something else has
// taken that name meanwhile; an unnamed file goes with its handle.
void TNewFile::GiveUp() {
  if (FHandle >= 0) {
    if (!FTemporary.empty() && SameEntry(FFolder.Handle(), FTemporary, FHandle))
      unlinkat(FFolder.Handle(), FTemporary.c_str(), 0);
    close(FHandle);
    FHandle = -1;
  }
  if (FOldFile >= 0) close(FOldFile);
  FOldFile = -1;
}
