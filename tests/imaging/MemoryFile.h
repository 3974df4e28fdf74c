#pragma once
// A file in memory holding the bytes given, closed at the end of its scope:
// what the picture layer reads and writes in the tests, without a folder.
#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

class TMemoryFile {
public:
  explicit TMemoryFile(const std::string& bytes = {}) : FHandle(memfd_create("picture", 0)) {
    if (!bytes.empty() && write(FHandle, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("memfd write");
  }
  ~TMemoryFile() { close(FHandle); }
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;
  int Handle() const { return FHandle; }
  std::string Bytes() const {
    std::string out(static_cast<std::size_t>(lseek(FHandle, 0, SEEK_END)), '\0');
    if (pread(FHandle, out.data(), out.size(), 0) != static_cast<ssize_t>(out.size())) throw std::runtime_error("read");
    return out;
  }

private:
  int FHandle;
};
