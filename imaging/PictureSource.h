#pragma once
// The bytes of a picture, read from a file the caller has opened. Reads go by
// position (pread), so the caller's file offset neither matters nor moves, and
// a reader may jump back to a known place (the rows of a bitmap). A buffer of
// 64 KiB keeps the number of calls small.
#include <cstddef>
#include <cstdint>
#include <vector>

class TPictureSource {
public:
  explicit TPictureSource(int handle);

  // Up to `count` bytes from the current position; fewer only at the end of
  // the file. A failing read raises EReadError (errno is kept).
  std::size_t Read(void* buffer, std::size_t count);
  // Exactly `count` bytes; false (and nothing consumed beyond the end) when
  // the file ends first.
  bool ReadExactly(void* buffer, std::size_t count);

  // The buffered bytes from the position on, refilled when none are left;
  // empty at the end of the file. Consume() takes bytes from its front.
  const std::uint8_t* Peek(std::size_t& available);
  void Consume(std::size_t count);

  std::uint64_t Position() const { return FPosition; }
  void Seek(std::uint64_t position);
  // The file's size when the picture was opened.
  std::uint64_t Size() const { return FSize; }
  int Handle() const { return FHandle; }

private:
  bool Fill();

  int FHandle;
  std::uint64_t FSize = 0;
  std::uint64_t FPosition = 0;     // of the next byte handed out
  std::uint64_t FBufferStart = 0;  // file position of FBuffer[0]
  std::size_t FBufferLength = 0;
  std::vector<std::uint8_t> FBuffer;
};
