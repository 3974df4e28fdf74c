#include "album/FileCopier.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "album/AlbumTexts.h"
#include "base/Exceptions.h"
#include "base/FileAttributes.h"
#include "base/FileHandle.h"
#include "base/FileHandles.h"
#include "base/HandleStream.h"
#include "base/NewFile.h"
#include "base/Paths.h"
#include "base/StopRequest.h"

namespace {

// Large enough that the kernel's copy costs nothing extra, small enough that a
// request to stop is seen within a fraction of a second.
constexpr std::size_t KernelChunkSize = std::size_t{64} << 20;

std::string FormDestination(const std::string& source, const std::string& destination) {
  std::string target = ExpandFileName(destination);
  if (HasFileAttr(target, faDirectory)) {
    if (target.back() != PathDelim) target += PathDelim;
    target += ExtractFileName(source);
  }
  return target;
}

// The name may lead to the source through any link; such a copy is refused
// before anything is created.
bool IsSource(const TFolderHandle& folder, const std::string& name, int sourceHandle) {
  struct stat target {};
  struct stat source {};
  return folder.Target(name, target) && fstat(sourceHandle, &source) == 0 &&
         TFileIdentity::Of(target) == TFileIdentity::Of(source);
}

// Each kernel route copies from the current offsets until the end of the
// source and reports whether it got there. On any failure it stops, leaving
// the offsets after the bytes it did copy, and the next route carries on; the
// loop at the end names the failing side. A route that meets the end before
// copying anything also defers, because some files (in /proc, for example)
// report an empty size to the kernel copy but do have bytes to read.
using TKernelCopy = ssize_t (*)(int in, int out);

ssize_t CopyFileRange(int in, int out) { return copy_file_range(in, nullptr, out, nullptr, KernelChunkSize, 0); }

ssize_t SendFile(int in, int out) { return sendfile(out, in, nullptr, KernelChunkSize); }

bool CopyInKernel(TKernelCopy copy, int in, int out, off_t size, off_t& copied) {
  bool copiedAny = false;
  for (;;) {
    CheckStop();
    const ssize_t done = copy(in, out);
    if (done > 0) {
      copiedAny = true;
      copied += done;
      if (copied == size) return true;  // all the bytes the file had when it was opened
      continue;
    }
    if (done == 0) return copiedAny;
    if (errno != EINTR) return false;
  }
}

// One buffer of CopyChunkSize bytes for the call, released at its end.
void CopyInLoop(int in, int out, off_t& copied) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(CopyChunkSize);
  for (;;) {
    CheckStop();
    const ssize_t done = read(in, buffer.get(), CopyChunkSize);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      const int error = errno;
      throw EReadError(std::string(MessageTexts::SReadError), error);
    }
    if (done == 0) return;
    WriteAll(out, buffer.get(), static_cast<std::size_t>(done));
    copied += done;
  }
}

}  // namespace

bool HasFileAttr(const std::string& path, int mask) {
  int attributes = FileGetAttr(path);
  if (attributes == -1) attributes = 0;
  return (attributes & mask) == mask;
}

int OpenCopySource(const std::string& source, struct stat* info) {
  const int fd = FileOpenRegular(source, info);
  if (fd < 0) throw EFOpenError(Format(MessageTexts::SFOpenError, {source}), errno);
  return fd;
}

off_t CopyFileContents(int source, int destination, TCopyRoute route, off_t size) {
  assert(source >= 0 && destination >= 0);
  off_t copied = 0;
  if (route == TCopyRoute::Kernel) {
    if (CopyInKernel(CopyFileRange, source, destination, size, copied)) return copied;
    if (CopyInKernel(SendFile, source, destination, size, copied)) return copied;
  }
  CopyInLoop(source, destination, copied);
  return copied;
}

// The time is what tells a later run that the copy is up to date, so a copy
// that cannot keep it fails rather than stand with the time of its making.
void KeepModificationTime(int destination, const struct stat& source) {
  assert(destination >= 0);
  const struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
  if (futimens(destination, times) != 0) {
    const int error = errno;
    throw EWriteError(std::string(MessageTexts::SWriteError), error);
  }
}

// A source whose status cannot be read is not told as changed: the system's
// reason says what went wrong.
void CheckPictureUnchanged(const std::string& source, int sourceHandle, const struct stat& before) {
  struct stat after {};
  if (fstat(sourceHandle, &after) != 0) {
    const int error = errno;
    throw EReadError(std::string(MessageTexts::SReadError), error);
  }
  const bool same = after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                    after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
  if (!same) throw EReadError(Format(MessageTexts::SPictureChanged, {source}));
}

void CheckCopyUnchanged(const std::string& source, int sourceHandle, const struct stat& before,
                        const struct stat& copy) {
  CheckPictureUnchanged(source, sourceHandle, before);
  if (copy.st_size != before.st_size) throw EReadError(Format(MessageTexts::SPictureChanged, {source}));
}

struct stat StatusOfStamp(const TFileStamp& stamp) {
  constexpr std::int64_t Billion = 1'000'000'000;
  struct stat status {};
  status.st_mode = S_IFREG;
  status.st_dev = static_cast<dev_t>(stamp.File.Device);
  status.st_ino = static_cast<ino_t>(stamp.File.Inode);
  status.st_size = static_cast<off_t>(stamp.Size);
  std::int64_t seconds = stamp.Modified / Billion, rest = stamp.Modified % Billion;
  if (rest < 0) seconds -= 1, rest += Billion;
  status.st_mtim = {static_cast<time_t>(seconds), static_cast<long>(rest)};
  return status;
}

int OpenPlannedSource(const std::string& source) {
  const int fd = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 && FileLock(fd, TFileLock::Shared)) return fd;
  const int error = errno;
  if (fd >= 0) close(fd);
  throw EFOpenError(Format(MessageTexts::SFOpenError, {source}), error);
}

namespace {

bool IsPlannedFile(const struct stat& now, const struct stat& planned) {
  return S_ISREG(now.st_mode) && TFileIdentity::Of(now) == TFileIdentity::Of(planned) &&
         now.st_size == planned.st_size && now.st_mtim.tv_sec == planned.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == planned.st_mtim.tv_nsec;
}

// The status of the source, or EReadError with the system's reason.
struct stat StatusOf(int sourceHandle) {
  struct stat now {};
  if (fstat(sourceHandle, &now) != 0) {
    const int error = errno;
    throw EReadError(std::string(MessageTexts::SReadError), error);
  }
  return now;
}

}  // namespace

// Only where the kernel's copy did not copy it whole is the source looked at
// before the other routes read it: a FIFO, device or folder is refused there
// as the open refuses it.
bool CopyPlannedContents(const std::string& source, int sourceHandle, int destination, const struct stat& planned,
                         off_t& copied) {
  copied = 0;
  if (!CopyInKernel(CopyFileRange, sourceHandle, destination, planned.st_size, copied) || copied != planned.st_size) {
    const struct stat now = StatusOf(sourceHandle);
    if (!S_ISREG(now.st_mode))
      throw EFOpenError(Format(MessageTexts::SFOpenError, {source}), S_ISDIR(now.st_mode) ? EISDIR : EINVAL);
    if (!IsPlannedFile(now, planned)) return false;
    if (!CopyInKernel(SendFile, sourceHandle, destination, planned.st_size, copied)) {
      off_t rest = 0;
      CopyInLoop(sourceHandle, destination, rest);
      copied += rest;
    }
  }
  return copied == planned.st_size && IsPlannedFile(StatusOf(sourceHandle), planned);
}

// The objects are declared in the order of acquisition so that they are
// released in reverse on every way out: the copy first, then the source.
void CopyFileTo(const std::string& source, const std::string& destination, TCopyRoute route) {
  const std::string target = FormDestination(source, destination);
  const TFileHandle input(OpenCopySource(source));
  const std::string folderPath = ExtractFilePath(target);
  const TFolderHandle folder(folderPath.empty() ? std::string(".") : folderPath);
  const std::string name = ExtractFileName(target);
  auto createError = [&](int error) { return EFCreateError(Format(MessageTexts::SFCreateError, {target}), error); };
  // A name that is no file's, or the source itself, is refused here: the system gave no reason.
  if (name.empty() || IsSource(folder, name, input.Get())) throw createError(0);
  TNewFile output(folder, name, TNameUse::CreateOrReplace);
  if (output.Handle() < 0) throw createError(output.Error());
  CopyFileContents(input.Get(), output.Handle(), route);
  if (!output.Commit()) throw createError(errno);
}
