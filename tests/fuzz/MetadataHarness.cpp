/*
 * Judges one input in three steps: its metadata is read, a cleaned copy is written into memory,
 * and that copy is read back to see what the cleaning left. An empty verdict means the input
 * behaved; a text names the finding.
 */
#include "tests/fuzz/MetadataHarness.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "imaging/MetadataCleaner.h"

namespace {

// Keeps only the pointer and the size, so the bytes must outlive the returned reader. A read
// across the end is cut short: 10 bytes at offset 95 of 100 give 5.
TReadAt ReadFrom(const std::uint8_t* data, std::size_t size) {
  return [data, size](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) -> std::size_t {
    // Checked before the subtraction below, which would wrap around for an offset past the end.
    if (offset >= size) return 0;
    const std::size_t here = std::min<std::size_t>(count, size - static_cast<std::size_t>(offset));
    std::memcpy(buffer, data + offset, here);
    return here;
  };
}

std::vector<std::uint8_t> Cleaned(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  WriteWithoutLocation(ReadFrom(data, size), [&out](const std::uint8_t* bytes, std::size_t count) {
    out.insert(out.end(), bytes, bytes + count);
  });
  return out;
}

}  // namespace

TFuzzVerdict CheckMetadataBytes(const std::uint8_t* data, std::size_t size, std::string* refusal) {
  try {
    const TPictureMetadata found = ReadPictureMetadata(ReadFrom(data, size));
    std::vector<std::uint8_t> cleaned;
    try {
      cleaned = Cleaned(data, size);
    } catch (const EInvalidGraphic& error) {
      if (refusal) *refusal = error.Message();
      // A refusal is sound only when the metadata reader found nothing to clean either.
      return found.Cleanable ? "a picture to clean was refused: " + error.Message() : "";
    }
    if (!found.Cleanable) return "bytes that are not a picture to clean were cleaned";
    const TPictureMetadata again = ReadPictureMetadata(ReadFrom(cleaned.data(), cleaned.size()));
    // Of a JPEG whose first segment runs beyond its end only the start marker is left.
    if (!again.Cleanable && cleaned.size() > 2) return "the cleaned copy is not a picture to clean";
    if (again.Location) return "the cleaned copy carries a location";
    return "";
  } catch (...) {
    return DescribeCurrentException();
  }
}
