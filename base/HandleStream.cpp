#include "base/HandleStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

#include "base/Exceptions.h"
#include "base/MessageTexts.h"

THandleStream::~THandleStream() {
  if (FHandle >= 0) close(FHandle);
}

std::int64_t THandleStream::Read(void* buffer, std::size_t count) {
  assert(FHandle >= 0);
  for (;;) {
    const ssize_t done = read(FHandle, buffer, count);
    if (done >= 0 || errno != EINTR) return done;
  }
}

std::int64_t THandleStream::Write(const void* buffer, std::size_t count) {
  assert(FHandle >= 0);
  for (;;) {
    const ssize_t done = write(FHandle, buffer, count);
    if (done >= 0 || errno != EINTR) return done;
  }
}

void THandleStream::ReadBuffer(void* buffer, std::size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  while (count > 0) {
    const auto done = Read(bytes, count);
    const int error = done < 0 ? errno : 0;  // an end that came first is no system error
    if (done <= 0) throw EReadError(std::string(MessageTexts::SReadError), error);
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
}

// A write may take fewer bytes than handed (the kernel caps one call at about
// 2 GiB, a disk that fills up takes what still fits); the rest is offered
// again, so that the write that fails tells why (a full disk, a file size
// limit) and a text is never cut silently. A write that takes nothing without
// failing has no reason to give.
void WriteAll(int handle, const void* buffer, std::size_t count) {
  assert(handle >= 0);
  const auto* bytes = static_cast<const char*>(buffer);
  while (count > 0) {
    const ssize_t done = write(handle, bytes, count);
    if (done < 0 && errno == EINTR) continue;
    const int error = done < 0 ? errno : 0;
    if (done <= 0) throw EWriteError(std::string(MessageTexts::SWriteError), error);
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
}

void THandleStream::WriteBuffer(const void* buffer, std::size_t count) { WriteAll(FHandle, buffer, count); }

std::int64_t THandleStream::Size() const {
  struct stat info {};
  return fstat(FHandle, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}
