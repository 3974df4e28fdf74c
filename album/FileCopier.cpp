#include "FileCopier.h"

#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "Exceptions.h"
#include "FileAttributes.h"
#include "FileHandles.h"
#include "HandleStream.h"
#include "MessageTexts.h"
#include "Paths.h"

namespace {

constexpr std::size_t KernelChunkSize = std::size_t{1} << 30;

std::string FormDestination(const std::string& source, const std::string& destination) {
  std::string target = ExpandFileName(destination);
  if (HasFileAttr(target, faDirectory)) {
    if (target.back() != PathDelim) target += PathDelim;
    target += ExtractFileName(source);
  }
  return target;
}

int OpenSource(const std::string& source) {
  const int fd = FileOpenShared(source);
  if (fd < 0) throw EFOpenError(Format(MessageTexts::SFOpenError, {source}));
  return fd;
}

// The locks already keep a file from being created over itself; comparing the
// identities as well covers file systems without flock.
bool IsSameFile(const std::string& target, int sourceHandle) {
  struct stat targetInfo {}, sourceInfo {};
  return stat(target.c_str(), &targetInfo) == 0 && fstat(sourceHandle, &sourceInfo) == 0 &&
         targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino;
}

int CreateDestination(const std::string& target, int sourceHandle) {
  const int fd = IsSameFile(target, sourceHandle) ? -1 : FileCreateExclusive(target);
  if (fd < 0) throw EFCreateError(Format(MessageTexts::SFCreateError, {target}));
  return fd;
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

bool CopyInKernel(TKernelCopy copy, int in, int out) {
  bool copiedAny = false;
  for (;;) {
    const ssize_t done = copy(in, out);
    if (done > 0) {
      copiedAny = true;
      continue;
    }
    if (done == 0) return copiedAny;
    if (errno != EINTR) return false;
  }
}

void CopyInLoop(THandleStream& input, THandleStream& output, char* buffer) {
  for (;;) {
    const auto done = input.Read(buffer, CopyChunkSize);
    if (done < 0) throw EReadError(std::string(MessageTexts::SReadError));
    if (done == 0) return;
    output.WriteBuffer(buffer, static_cast<std::size_t>(done));
  }
}

void CopyBytes(THandleStream& input, THandleStream& output, char* buffer, TCopyRoute route) {
  if (route == TCopyRoute::Kernel) {
    if (CopyInKernel(CopyFileRange, input.Handle(), output.Handle())) return;
    if (CopyInKernel(SendFile, input.Handle(), output.Handle())) return;
  }
  CopyInLoop(input, output, buffer);
}

}  // namespace

bool HasFileAttr(const std::string& path, int mask) {
  int attributes = FileGetAttr(path);
  if (attributes == -1) attributes = 0;
  return (attributes & mask) == mask;
}

// The objects are declared in the order of acquisition so that they are
// released in reverse on every way out: the copy first, then the source, then
// the buffer.
void CopyFileTo(const std::string& source, const std::string& destination, TCopyRoute route) {
  const std::string target = FormDestination(source, destination);
  const auto buffer = std::make_unique_for_overwrite<char[]>(CopyChunkSize);
  THandleStream input(OpenSource(source));
  THandleStream output(CreateDestination(target, input.Handle()));
  CopyBytes(input, output, buffer.get(), route);
}
