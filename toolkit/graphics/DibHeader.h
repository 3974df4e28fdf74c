#pragma once
// The checks made on a device-independent bitmap before Qt's reader sees it:
// header size, dimensions, bit count, compression, palette and pixel data must
// all be consistent with the bytes really present.
#include <QByteArray>
#include <cstdint>
#include <optional>

struct TDibHeader {
  std::int64_t HeaderSize = 0;
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // always positive; TopDown tells the row order
  bool TopDown = false;
  int BitCount = 0;
  std::uint32_t Compression = 0;
  std::int64_t ColorTableBytes = 0;  // palette and separate bit masks after the header
};

namespace DibCompression {
inline constexpr std::uint32_t RGB = 0;
inline constexpr std::uint32_t RLE8 = 1;
inline constexpr std::uint32_t RLE4 = 2;
inline constexpr std::uint32_t BitFields = 3;
}  // namespace DibCompression

// Reads the info header that starts at offset. heightFactor is 2 for the
// bitmaps inside icons, whose height counts the colour and the mask rows.
// Returns nothing when the header is damaged or not supported.
std::optional<TDibHeader> ReadDibHeader(const QByteArray& data, std::int64_t offset, int heightFactor = 1);

// The bytes of one uncompressed row, padded to four bytes.
std::int64_t DibRowBytes(std::int64_t width, int bitCount);

// True when the pixel data from start to end holds the whole picture: enough
// rows for an uncompressed bitmap, a run-length stream that stays inside the
// data and reaches its end for a compressed one.
bool DibPixelsComplete(const QByteArray& data, std::int64_t start, std::int64_t end, const TDibHeader& header);
