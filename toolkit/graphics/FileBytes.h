#pragma once
// A file's bytes held in memory of their own. A photo of several megabytes is
// read in one pass into memory that the kernel may back with large pages;
// page faults of ordinary memory would otherwise cost as much as a good part
// of decoding it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TFileBytes {
public:
  // Raises EFOpenError when the file cannot be opened, EReadError when reading
  // fails, EInvalidGraphic when it is larger than MaxPictureFileBytes.
  static std::shared_ptr<const TFileBytes> Read(const std::string& fileName);

  TFileBytes(const TFileBytes&) = delete;
  TFileBytes& operator=(const TFileBytes&) = delete;
  ~TFileBytes();

  const std::uint8_t* Data() const { return FData; }
  std::size_t Size() const { return FSize; }

private:
  TFileBytes() = default;
  void Allocate(std::size_t size);

  std::uint8_t* FData = nullptr;
  std::size_t FSize = 0;
  void* FMapping = nullptr;
  std::size_t FMappingSize = 0;
};
