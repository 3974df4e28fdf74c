/*
 * Serves a file's bytes through one buffer that remembers the file position it starts at. Seek and
 * Consume merely move FPosition; the next Peek finds out whether that still lies in the buffer and
 * calls Fill if not, so a short jump needs no new read.
 */
#include "imaging/PictureSource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/Exceptions.h"
#include "base/MessageTexts.h"

namespace {
constexpr std::size_t BufferBytes = 64 * 1024;
}

TPictureSource::TPictureSource(int handle) : FHandle(handle), FBuffer(BufferBytes) {
  assert(handle >= 0);
  struct stat info {};
  if (fstat(handle, &info) != 0) {
    // Saved at once, because building the message may change errno.
    const int error = errno;
    throw EReadError(std::string(MessageTexts::SReadError), error);
  }
  FSize = static_cast<std::uint64_t>(info.st_size);
}

bool TPictureSource::Fill() {
  // The buffer is marked empty before the read, so a throw leaves no old bytes under the new
  // position.
  FBufferStart = FPosition;
  FBufferLength = 0;
  for (;;) {
    const ssize_t done = pread(FHandle, FBuffer.data(), FBuffer.size(), static_cast<off_t>(FPosition));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      const int error = errno;
      throw EReadError(std::string(MessageTexts::SReadError), error);
    }
    FBufferLength = static_cast<std::size_t>(done);
    return done > 0;
  }
}

// The pointer leads into FBuffer and its bytes are replaced by the next Fill.
const std::uint8_t* TPictureSource::Peek(std::size_t& available) {
  if (FPosition < FBufferStart || FPosition >= FBufferStart + FBufferLength) Fill();
  const std::size_t offset = static_cast<std::size_t>(FPosition - FBufferStart);
  available = FBufferLength - std::min(offset, FBufferLength);
  return FBuffer.data() + offset;
}

void TPictureSource::Consume(std::size_t count) { FPosition += count; }

std::size_t TPictureSource::Read(void* buffer, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    std::size_t available = 0;
    const std::uint8_t* bytes = Peek(available);
    // Nothing available after Peek means the end of the file, since a failed read throws.
    if (available == 0) break;
    const std::size_t taken = std::min(available, count - done);
    std::memcpy(out + done, bytes, taken);
    Consume(taken);
    done += taken;
  }
  return done;
}

bool TPictureSource::ReadExactly(void* buffer, std::size_t count) { return Read(buffer, count) == count; }

void TPictureSource::Seek(std::uint64_t position) { FPosition = position; }
