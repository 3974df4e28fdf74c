/*
 * Checks bitmap headers and measures pixel data without decoding any pixels. ReadDibHeader chooses
 * a parser by the header's own size field, then applies the size rules common to both kinds. The
 * resulting TDibHeader is what DibPixelsComplete needs to compute the length of plain rows or to
 * walk a run-length stream.
 */
#include "toolkit/graphics/DibHeader.h"

#include "toolkit/graphics/ByteReader.h"

namespace {

bool ValidBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

bool CompressionFitsBitCount(std::uint32_t compression, int bits) {
  switch (compression) {
    case DibCompression::RGB: return true;
    case DibCompression::RLE8: return bits == 8;
    case DibCompression::RLE4: return bits == 4;
    case DibCompression::BitFields: return bits == 16 || bits == 32;
    default: return false;
  }
}

bool KnownInfoHeaderSize(std::uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

// The reader stands just behind the size field. This short header has no compression field, so
// Compression keeps its default, RGB.
std::optional<TDibHeader> ReadCoreHeader(TByteReader& in) {
  TDibHeader header;
  header.HeaderSize = 12;
  header.Width = in.U16LE();
  header.Height = in.U16LE();
  const int planes = in.U16LE();
  header.BitCount = in.U16LE();
  if (!in.Ok() || planes != 1 || !ValidBitCount(header.BitCount) || header.BitCount == 16 || header.BitCount == 32)
    return std::nullopt;
  // Palette entries take three bytes here and the table is always full: 8 bits give 3 * 256 = 768
  // bytes. At 24 bits there is no table.
  if (header.BitCount <= 8) header.ColorTableBytes = 3 * (std::int64_t{1} << header.BitCount);
  return header;
}

std::optional<TDibHeader> ReadInfoHeader(TByteReader& in, std::uint32_t size) {
  TDibHeader header;
  header.HeaderSize = size;
  header.Width = in.I32LE();
  // Held in 64 bits so that negating the lowest 32-bit value, -2147483648, does not overflow.
  const std::int64_t height = in.I32LE();
  const int planes = in.U16LE();
  header.BitCount = in.U16LE();
  header.Compression = in.U32LE();
  in.Skip(12);  // image size, resolution
  const std::uint32_t colorsUsed = in.U32LE();
  if (!in.Ok() || planes != 1 || !ValidBitCount(header.BitCount) ||
      !CompressionFitsBitCount(header.Compression, header.BitCount))
    return std::nullopt;
  header.TopDown = height < 0;
  header.Height = height < 0 ? -height : height;
  const bool compressed = header.Compression == DibCompression::RLE8 || header.Compression == DibCompression::RLE4;
  if (header.TopDown && compressed) return std::nullopt;
  if (header.BitCount <= 8) {
    const std::int64_t maxColors = std::int64_t{1} << header.BitCount;
    if (colorsUsed > maxColors) return std::nullopt;
    // A count of 0 means a full palette: at 4 bits, 0 gives 16 entries or 64 bytes, while 5 gives
    // 20 bytes.
    header.ColorTableBytes = 4 * (colorsUsed ? colorsUsed : maxColors);
  }
  // After a 40-byte header the three four-byte colour masks follow separately; longer headers are
  // taken to contain them.
  if (header.Compression == DibCompression::BitFields && size == 40) header.ColorTableBytes += 12;
  return header;
}

// Walks a run-length stream: escapes 0/0 end of line, 0/1 end of bitmap,
// 0/2 delta, 0/n absolute run of n pixels padded to a word; otherwise a run.
bool RleStreamComplete(const QByteArray& data, std::int64_t start, std::int64_t end, const TDibHeader& header) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
  const int pixelsPerByte = header.BitCount == 4 ? 2 : 1;
  std::int64_t line = 0;
  std::int64_t at = start;
  while (at + 2 <= end) {
    const int count = bytes[at];
    const int code = bytes[at + 1];
    at += 2;
    // A run is complete in its two bytes, count and value, so there is nothing more to step over.
    if (count != 0) continue;
    if (code == 0) {
      ++line;
    } else if (code == 1) {
      return true;
    } else if (code == 2) {
      if (at + 2 > end) return false;
      // Only the delta's second byte, the rows moved down, matters for counting lines; the first
      // moves sideways.
      line += bytes[at + 1];
      at += 2;
    } else {
      // Five pixels at 4 bits take 3 bytes, padded to 4; at 8 bits they take 5, padded to 6.
      const std::int64_t runBytes = (code + pixelsPerByte - 1) / pixelsPerByte;
      at += (runBytes + 1) & ~std::int64_t{1};
      if (at > end) return false;
    }
  }
  // Without an end-of-bitmap escape the stream still passes if it stops exactly at the end and has
  // closed enough lines. One leftover byte makes it fail.
  return at == end && line >= header.Height;
}

}  // namespace

std::optional<TDibHeader> ReadDibHeader(const QByteArray& data, std::int64_t offset, int heightFactor) {
  TByteReader in(data, offset);
  const std::uint32_t size = in.U32LE();
  if (!in.Ok()) return std::nullopt;
  std::optional<TDibHeader> header;
  // The size field counts itself and is already read, so a 40-byte info header needs 36 more
  // bytes.
  if (size == 12)
    header = ReadCoreHeader(in);
  else if (KnownInfoHeaderSize(size) && in.Remaining() >= size - 4)
    header = ReadInfoHeader(in, size);
  // With a factor of 2, a stored height of 64 becomes 32, and an odd height is refused because it
  // cannot split into equal halves.
  if (!header || header->Width <= 0 || header->Height <= 0 || header->Height % heightFactor != 0) return std::nullopt;
  header->Height /= heightFactor;
  return header;
}

// Rounds up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which makes 4 units or 16
// bytes.
std::int64_t DibRowBytes(std::int64_t width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

bool DibPixelsComplete(const QByteArray& data, std::int64_t start, std::int64_t end, const TDibHeader& header) {
  if (start < 0 || start > end || end > data.size()) return false;
  if (header.Compression == DibCompression::RLE8 || header.Compression == DibCompression::RLE4)
    return RleStreamComplete(data, start, end, header);
  return end - start >= DibRowBytes(header.Width, header.BitCount) * header.Height;
}
