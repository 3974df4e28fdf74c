#pragma once
// A stream over an open file descriptor, which it owns and closes.
#include <cstddef>
#include <cstdint>

// Writes all count bytes to the open file, offering the rest again after a
// short write; raises EWriteError "Stream write error" when a write fails,
// with its error number (a full disk, a file size limit), or takes nothing.
void WriteAll(int handle, const void* buffer, std::size_t count);

class THandleStream {
public:
  explicit THandleStream(int handle) : FHandle(handle) {}
  virtual ~THandleStream();
  THandleStream(const THandleStream&) = delete;
  THandleStream& operator=(const THandleStream&) = delete;

  int Handle() const { return FHandle; }

  // Reads up to count bytes; returns how many arrived (0 at the end), or -1
  // when the read failed.
  std::int64_t Read(void* buffer, std::size_t count);
  // Writes up to count bytes; returns how many were taken, or -1.
  std::int64_t Write(const void* buffer, std::size_t count);

  // Read exactly count bytes or raise EReadError "Stream read error", with the
  // error number when a read failed rather than met the end.
  void ReadBuffer(void* buffer, std::size_t count);
  // Write all count bytes or raise EWriteError "Stream write error" (WriteAll).
  void WriteBuffer(const void* buffer, std::size_t count);

  std::int64_t Size() const;

private:
  int FHandle;
};
