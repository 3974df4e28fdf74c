/*
 * Keeps a moving position over a buffer it does not own, so the buffer must outlive the reader and
 * stay unchanged. The number reads pass through Have, which tests the bytes left before the
 * position advances. The overrun mark is never cleared, which is why a single late Ok() covers all
 * earlier reads.
 */
#pragma once
// Bounds-checked reads of little- and big-endian numbers from a byte buffer.
// A read past the end gives 0 and marks the reader as overrun, so header
// parsers read every field first and check Ok() once.
#include <QByteArray>
#include <cstdint>

class TByteReader {
public:
  explicit TByteReader(const QByteArray& data, std::int64_t position = 0)
      : FData(reinterpret_cast<const std::uint8_t*>(data.constData())), FSize(data.size()), FPosition(position) {}

  bool Ok() const { return !FOverrun; }
  std::int64_t Position() const { return FPosition; }
  std::int64_t Size() const { return FSize; }
  std::int64_t Remaining() const { return FPosition < FSize ? FSize - FPosition : 0; }
  // Neither Seek nor Skip checks its target: moving past the end leaves Ok() true until the next
  // read fails.
  void Seek(std::int64_t position) { FPosition = position; }
  void Skip(std::int64_t count) { FPosition += count; }

  std::uint8_t U8() { return Have(1) ? FData[FPosition++] : 0; }
  std::uint16_t U16LE() { return static_cast<std::uint16_t>(Bytes(2, false)); }
  std::uint32_t U32LE() { return static_cast<std::uint32_t>(Bytes(4, false)); }
  std::int32_t I32LE() { return static_cast<std::int32_t>(U32LE()); }
  std::uint16_t U16BE() { return static_cast<std::uint16_t>(Bytes(2, true)); }
  std::uint32_t U32BE() { return static_cast<std::uint32_t>(Bytes(4, true)); }
  // The pointer is not checked either; compare Remaining() with the bytes needed before using it.
  const std::uint8_t* Pointer() const { return FData + FPosition; }

private:
  bool Have(std::int64_t count) {
    // Subtracting avoids an overflow in position + count. At position 9 of 10, a two-byte read
    // fails, and the position stays at 9.
    if (FPosition >= 0 && count <= FSize - FPosition) return true;
    FOverrun = true;
    return false;
  }
  std::uint64_t Bytes(int count, bool bigEndian) {
    if (!Have(count)) return 0;
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
      const std::uint64_t byte = FData[FPosition + i];
      // The bytes 12 34 (hex) give 0x1234 in big-endian order and 0x3412 in little-endian order.
      value |= bigEndian ? byte << (8 * (count - 1 - i)) : byte << (8 * i);
    }
    FPosition += count;
    return value;
  }

  const std::uint8_t* FData;
  std::int64_t FSize;
  std::int64_t FPosition;
  bool FOverrun = false;
};
