#include "base/HandleStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/Exceptions.h"
#include "base/MessageTexts.h"

THandleStream::~THandleStream() {
  if (FHandle >= 0) close(FHandle);
}

std::int64_t THandleStream::Read(void* buffer, std::size_t count) {
  for (;;) {
    const ssize_t done = read(FHandle, buffer, count);
    if (done >= 0 || errno != EINTR) return done;
  }
}

std::int64_t THandleStream::Write(const void* buffer, std::size_t count) {
  for (;;) {
    const ssize_t done = write(FHandle, buffer, count);
    if (done >= 0 || errno != EINTR) return done;
  }
}

void THandleStream::ReadBuffer(void* buffer, std::size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  while (count > 0) {
    const auto done = Read(bytes, count);
    if (done <= 0) throw EReadError(std::string(MessageTexts::SReadError));
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
}

// A write may take fewer bytes than handed (the kernel caps one call at about
// 2 GiB); the rest is offered again, and a write that takes nothing or fails
// (a full disk, a file size limit) raises, so a text is never cut silently.
void WriteAll(int handle, const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  while (count > 0) {
    const ssize_t done = write(handle, bytes, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) throw EWriteError(std::string(MessageTexts::SWriteError));
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
}

void THandleStream::WriteBuffer(const void* buffer, std::size_t count) { WriteAll(FHandle, buffer, count); }

std::int64_t THandleStream::Size() const {
  struct stat info {};
  return fstat(FHandle, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}
