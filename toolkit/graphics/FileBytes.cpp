/*
 * Reads a regular file whole into an anonymous mapping aligned for large pages. Read opens and
 * checks the file, lets Allocate reserve memory for the size found, and fills it in a loop. The
 * finished object owns the mapping and is handed out as const; its destructor unmaps it, also when
 * reading fails halfway.
 */
#include "toolkit/graphics/FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "base/Exceptions.h"
#include "base/MessageTexts.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"

namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

// Closes the descriptor on every way out of Read, exceptions included. A copy would close the same
// descriptor twice, so copying is ruled out.
class TFileDescriptor {
public:
  explicit TFileDescriptor(int fd) : FFd(fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return FFd; }

private:
  int FFd;
};

}  // namespace

std::shared_ptr<const TFileBytes> TFileBytes::Read(const std::string& fileName) {
  // Opened without blocking, so a named pipe is refused below instead of
  // waiting for a writer.
  const TFileDescriptor file(open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  // The status is taken from the open descriptor, so it describes the very file that is read, even
  // if the name is given to another one meanwhile.
  if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
    throw EFOpenError(Format(MessageTexts::SFOpenError, {fileName}));
  if (status.st_size > MaxPictureFileBytes)
    throw EInvalidGraphic(Format(MessageTexts::SPictureFileTooLarge, {std::to_string(status.st_size)}));

  std::shared_ptr<TFileBytes> bytes(new TFileBytes);
  bytes->Allocate(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  // One read may deliver fewer bytes than asked for, or be interrupted by a signal before any.
  while (done < bytes->FSize) {
    const ssize_t count = read(file.Get(), bytes->FData + done, bytes->FSize - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw EReadError(std::string(MessageTexts::SReadError));
    if (count == 0) break;  // the file became shorter while being read
    done += static_cast<std::size_t>(count);
  }
  // Only the bytes really read count; FMappingSize keeps the full length for munmap.
  bytes->FSize = done;
  return bytes;
}

// Anonymous memory aligned to a large page and offered to the kernel for
// large pages.
void TFileBytes::Allocate(std::size_t size) {
  FSize = size;
  // An empty file gets no mapping: Data stays null and the destructor has nothing to release.
  if (size == 0) return;
  const std::size_t rounded = (size + LargePage - 1) / LargePage * LargePage;
  // One large page extra leaves room to align. For 5 MiB, rounded is 6 and 8 MiB are mapped; if
  // they start 0.5 MiB past a boundary, 1.5 MiB are given back in front and 0.5 behind.
  void* mapping = mmap(nullptr, rounded + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw EInvalidGraphic(Format(MessageTexts::SPictureFileTooLarge, {std::to_string(size)}));
  const auto start = reinterpret_cast<std::uintptr_t>(mapping);
  const std::uintptr_t aligned = (start + LargePage - 1) / LargePage * LargePage;
  if (aligned > start) munmap(mapping, aligned - start);
  const std::size_t tail = start + rounded + LargePage - (aligned + rounded);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + rounded), tail);
  FMapping = reinterpret_cast<void*>(aligned);
  FMappingSize = rounded;
  FData = static_cast<std::uint8_t*>(FMapping);
  // Only a hint, so its result is not looked at: with ordinary pages the memory works just the
  // same.
  madvise(FMapping, FMappingSize, MADV_HUGEPAGE);
}

TFileBytes::~TFileBytes() {
  if (FMapping) munmap(FMapping, FMappingSize);
}
