#include "imaging/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <string>

#include "base/Exceptions.h"
#include "imaging/BoxReducer.h"
#include "imaging/ImagingTexts.h"

namespace {

constexpr std::size_t FileHeaderBytes = 14;
constexpr std::uint32_t CoreHeaderBytes = 12;
constexpr std::uint32_t InfoHeaderBytes = 40;
enum TCompression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

[[noreturn]] void RaiseDamaged(std::string_view reason) {
  throw EInvalidGraphic(Format(MessageTexts::SBMPDamaged, {reason}));
}

std::uint32_t U16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

struct TRgb {
  std::uint8_t R = 0, G = 0, B = 0;
};

// One colour channel of a 16- or 32-bit pixel: where its bits are and how to
// stretch them to 8 bits.
struct TChannelMask {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint32_t Maximum = 0;  // Mask >> Shift
  std::uint8_t Of(std::uint32_t pixel) const {
    if (Maximum == 0) return 255;
    return static_cast<std::uint8_t>(((pixel & Mask) >> Shift) * 255u / Maximum);
  }
};

TChannelMask ChannelMask(std::uint32_t mask) {
  if (mask == 0) return {};
  const int shift = std::countr_zero(mask);
  const std::uint32_t maximum = mask >> shift;
  // Contiguous bits only.
  if ((maximum & (maximum + 1)) != 0) RaiseDamaged(MessageTexts::SBMPBadMasks);
  return {mask, shift, maximum};
}

struct TBmpHeader {
  std::uint32_t PixelOffset = 0;
  std::uint32_t HeaderBytes = 0;
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int BitsPerPixel = 0;
  std::uint32_t Compression = Rgb;
  std::uint32_t ColoursUsed = 0;
  std::array<TChannelMask, 4> Masks{};  // red, green, blue, alpha
  std::vector<TRgb> Palette;
};

std::size_t RowStride(const TBmpHeader& header) {
  return (static_cast<std::size_t>(header.Width) * static_cast<std::size_t>(header.BitsPerPixel) + 31) / 32 * 4;
}

void ReadSize(TBmpHeader& header, const std::uint8_t* dib) {
  if (header.HeaderBytes == CoreHeaderBytes) {
    header.Width = static_cast<int>(U16(dib + 4));
    header.Height = static_cast<int>(U16(dib + 6));
    header.BitsPerPixel = static_cast<int>(U16(dib + 10));
    return;
  }
  const auto width = static_cast<std::int32_t>(U32(dib + 4));
  const auto height = static_cast<std::int32_t>(U32(dib + 8));
  if (width <= 0 || height == 0 || height == INT32_MIN) RaiseDamaged(MessageTexts::SBMPBadHeader);
  header.Width = width;
  header.TopDown = height < 0;
  header.Height = height < 0 ? -height : height;
  header.BitsPerPixel = static_cast<int>(U16(dib + 14));
  header.Compression = U32(dib + 16);
  header.ColoursUsed = U32(dib + 32);
}

void CheckFormat(const TBmpHeader& header) {
  const int bits = header.BitsPerPixel;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    RaiseDamaged(Format(MessageTexts::SBMPBadDepth, {std::to_string(bits)}));
  const std::uint32_t c = header.Compression;
  const bool fits = c == Rgb || (c == Rle8 && bits == 8) || (c == Rle4 && bits == 4) ||
                    ((c == BitFields || c == AlphaBitFields) && (bits == 16 || bits == 32));
  if (!fits || (header.TopDown && (c == Rle8 || c == Rle4)))
    RaiseDamaged(Format(MessageTexts::SBMPBadCompression, {std::to_string(c), std::to_string(bits)}));
  if (header.Width <= 0 || header.Height <= 0) RaiseDamaged(MessageTexts::SBMPBadHeader);
  CheckPictureSize(header.Width, header.Height);
}

// The masks of 16- and 32-bit pixels with bit fields: inside a header of 52
// bytes or more (alpha from 56 on), or after a 40-byte one. Without bit fields
// the defaults (5-5-5 and 8-8-8) hold and there is no alpha.
void ReadMasks(TPictureSource& source, TBmpHeader& header, const std::uint8_t* dib) {
  std::uint32_t masks[4] = {};
  if (header.Compression != BitFields && header.Compression != AlphaBitFields) {
    if (header.BitsPerPixel == 16)
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    else
      masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
  } else if (header.HeaderBytes >= InfoHeaderBytes + 12) {
    for (int i = 0; i < 3; ++i) masks[i] = U32(dib + 40 + 4 * i);
    if (header.HeaderBytes >= InfoHeaderBytes + 16) masks[3] = U32(dib + 52);
  } else {
    const int count = header.Compression == AlphaBitFields ? 4 : 3;
    std::uint8_t bytes[16] = {};
    if (!source.ReadExactly(bytes, static_cast<std::size_t>(4 * count))) RaiseDamaged(MessageTexts::SBMPBadHeader);
    for (int i = 0; i < count; ++i) masks[i] = U32(bytes + 4 * i);
  }
  for (int i = 0; i < 4; ++i) header.Masks[static_cast<std::size_t>(i)] = ChannelMask(masks[i]);
}

void ReadPalette(TPictureSource& source, TBmpHeader& header) {
  const std::size_t maximum = std::size_t{1} << header.BitsPerPixel;
  if (header.ColoursUsed > maximum) RaiseDamaged(MessageTexts::SBMPBadPalette);
  const std::size_t entryBytes = header.HeaderBytes == CoreHeaderBytes ? 3 : 4;
  // Writers that leave the count at 0 may store a shorter table; it ends
  // where the pixels begin.
  std::size_t count = header.ColoursUsed == 0 ? maximum : header.ColoursUsed;
  if (header.PixelOffset > source.Position())
    count = std::min<std::size_t>(count, (header.PixelOffset - source.Position()) / entryBytes);
  std::vector<std::uint8_t> bytes(count * entryBytes);
  if (!source.ReadExactly(bytes.data(), bytes.size())) RaiseDamaged(MessageTexts::SBMPBadPalette);
  // Indices beyond the table show black, as on Windows.
  header.Palette.assign(maximum, TRgb{});
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes.data() + i * entryBytes;
    header.Palette[i] = {entry[2], entry[1], entry[0]};
  }
}

TBmpHeader ReadHeader(TPictureSource& source) {
  std::uint8_t file[FileHeaderBytes];
  if (!source.ReadExactly(file, sizeof file) || file[0] != 'B' || file[1] != 'M')
    RaiseDamaged(MessageTexts::SBMPBadHeader);
  TBmpHeader header;
  header.PixelOffset = U32(file + 10);
  std::uint8_t dib[124] = {};
  if (!source.ReadExactly(dib, 4)) RaiseDamaged(MessageTexts::SBMPBadHeader);
  header.HeaderBytes = U32(dib);
  if (header.HeaderBytes != CoreHeaderBytes && (header.HeaderBytes < InfoHeaderBytes || header.HeaderBytes > 124))
    RaiseDamaged(MessageTexts::SBMPBadHeader);
  if (!source.ReadExactly(dib + 4, header.HeaderBytes - 4)) RaiseDamaged(MessageTexts::SBMPBadHeader);
  ReadSize(header, dib);
  CheckFormat(header);
  if (header.BitsPerPixel <= 8)
    ReadPalette(source, header);
  else
    ReadMasks(source, header, dib);
  if (header.PixelOffset < source.Position() || header.PixelOffset >= source.Size())
    RaiseDamaged(MessageTexts::SBMPShortPixels);
  return header;
}

// Turns one stored row into RGB, an alpha channel composited onto white.
class TRowConverter {
public:
  explicit TRowConverter(const TBmpHeader& header)
      : FHeader(header), FRgb(static_cast<std::size_t>(header.Width) * 3) {}

  const std::uint8_t* Indexed(const std::uint8_t* indices) {
    std::uint8_t* out = FRgb.data();
    for (int x = 0; x < FHeader.Width; ++x, out += 3) Put(out, FHeader.Palette[indices[x]]);
    return FRgb.data();
  }

  const std::uint8_t* Stored(const std::uint8_t* row) {
    switch (FHeader.BitsPerPixel) {
      case 1:
      case 4:
      case 8: return Packed(row);
      case 24: return Bgr(row);
      default: return Masked(row);
    }
  }

private:
  static void Put(std::uint8_t* out, TRgb colour) { out[0] = colour.R, out[1] = colour.G, out[2] = colour.B; }

  const std::uint8_t* Packed(const std::uint8_t* row) {
    const int bits = FHeader.BitsPerPixel;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    std::uint8_t* out = FRgb.data();
    for (int x = 0; x < FHeader.Width; ++x, out += 3) {
      const int shift = 8 - bits * (x % perByte + 1);
      Put(out, FHeader.Palette[(row[x / perByte] >> shift) & mask]);
    }
    return FRgb.data();
  }

  const std::uint8_t* Bgr(const std::uint8_t* row) {
    std::uint8_t* out = FRgb.data();
    for (int x = 0; x < FHeader.Width; ++x, out += 3, row += 3) out[0] = row[2], out[1] = row[1], out[2] = row[0];
    return FRgb.data();
  }

  const std::uint8_t* Masked(const std::uint8_t* row) {
    const bool wide = FHeader.BitsPerPixel == 32;
    const auto& m = FHeader.Masks;
    std::uint8_t* out = FRgb.data();
    for (int x = 0; x < FHeader.Width; ++x, out += 3) {
      const std::uint32_t pixel = wide ? U32(row + 4 * x) : U16(row + 2 * x);
      const unsigned alpha = m[3].Mask == 0 ? 255 : m[3].Of(pixel);
      const unsigned white = 255 * (255 - alpha);
      out[0] = static_cast<std::uint8_t>((m[0].Of(pixel) * alpha + white + 127) / 255);
      out[1] = static_cast<std::uint8_t>((m[1].Of(pixel) * alpha + white + 127) / 255);
      out[2] = static_cast<std::uint8_t>((m[2].Of(pixel) * alpha + white + 127) / 255);
    }
    return FRgb.data();
  }

  const TBmpHeader& FHeader;
  std::vector<std::uint8_t> FRgb;
};

void ReadUncompressed(TPictureSource& source, const TBmpHeader& header, TBoxReducer& reducer) {
  const std::size_t stride = RowStride(header);
  source.Seek(header.PixelOffset);
  std::vector<std::uint8_t> row(stride);
  TRowConverter convert(header);
  for (int y = 0; y < header.Height; ++y) {
    if (!source.ReadExactly(row.data(), stride)) RaiseDamaged(MessageTexts::SBMPShortPixels);
    reducer.AddRow(convert.Stored(row.data()));
  }
}

// Run-length data as a stream of bytes; running out is damage.
class TRunReader {
public:
  explicit TRunReader(TPictureSource& source) : FSource(source) {}
  std::uint8_t Next() {
    std::uint8_t byte = 0;
    if (!FSource.ReadExactly(&byte, 1)) RaiseDamaged(MessageTexts::SBMPShortPixels);
    return byte;
  }

private:
  TPictureSource& FSource;
};

// Run-length rows in stored order, handed to the area filter as each is
// complete: the runs only ever move right and on to later rows. Pixels the
// runs skip keep index 0.
class TRunExpander {
public:
  TRunExpander(const TBmpHeader& header, TBoxReducer& reducer)
      : FHeader(header), FReducer(reducer), FConvert(header), FRow(static_cast<std::size_t>(header.Width)) {}

  void Put(std::uint8_t index) {
    if (FX >= FRow.size() || FY >= Height()) RaiseDamaged(MessageTexts::SBMPBadRun);
    FRow[FX++] = index;
  }
  void NextRow() { MoveTo(0, FY + 1); }
  void Move(std::size_t right, std::size_t up) {
    if (FX + right > FRow.size() || FY + up > Height()) RaiseDamaged(MessageTexts::SBMPBadRun);
    MoveTo(FX + right, FY + up);
  }
  // The rows not reached yet, as index 0.
  void Finish() { MoveTo(0, Height()); }
  bool Full() const { return FY >= Height(); }

private:
  std::size_t Height() const { return static_cast<std::size_t>(FHeader.Height); }
  void MoveTo(std::size_t x, std::size_t y) {
    for (; FY < y && FY < Height(); ++FY) {
      FReducer.AddRow(FConvert.Indexed(FRow.data()));
      std::fill(FRow.begin(), FRow.end(), 0);
    }
    FX = x;
  }

  const TBmpHeader& FHeader;
  TBoxReducer& FReducer;
  TRowConverter FConvert;
  std::vector<std::uint8_t> FRow;
  std::size_t FX = 0, FY = 0;
};

// The largest picture run-length data of `bytes` bytes is taken to describe:
// runs give at most 255 pixels for two bytes and an end of row skips what is
// left of it, so real pictures stay far below this; a header that claims more
// belongs to a damaged file, whose rows would cost time for nothing.
constexpr std::uint64_t MaxPixelsPerRunByte = 4096;

void ReadRunLength(TPictureSource& source, const TBmpHeader& header, TBoxReducer& reducer) {
  source.Seek(header.PixelOffset);
  TRunReader in(source);
  TRunExpander out(header, reducer);
  const bool four = header.Compression == Rle4;
  while (!out.Full()) {
    const std::uint8_t count = in.Next(), value = in.Next();
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) out.Put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
    } else if (value == 0) {  // end of the row
      out.NextRow();
    } else if (value == 1) {  // end of the picture
      break;
    } else if (value == 2) {  // move right and up
      const std::size_t right = in.Next(), up = in.Next();
      out.Move(right, up);
    } else {  // `value` pixels as they are, padded to a 16-bit boundary
      std::uint8_t byte = 0;
      for (unsigned i = 0; i < value; ++i) {
        if (!four || i % 2 == 0) byte = in.Next();
        out.Put(four ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
      }
      const unsigned bytes = four ? (value + 1u) / 2u : value;
      if (bytes % 2 != 0) in.Next();
    }
  }
  out.Finish();
}

bool IsRunLength(const TBmpHeader& header) { return header.Compression == Rle4 || header.Compression == Rle8; }

// Whether the file can hold the pixels the header promises, checked before
// anything is allocated for them.
void CheckPixelData(const TPictureSource& source, const TBmpHeader& header) {
  const std::uint64_t bytes = source.Size() - header.PixelOffset;
  const std::uint64_t pixels = static_cast<std::uint64_t>(header.Width) * static_cast<std::uint64_t>(header.Height);
  const bool fits =
      IsRunLength(header)
          ? pixels <= MaxPixelsPerRunByte * bytes
          : static_cast<std::uint64_t>(RowStride(header)) * static_cast<std::uint64_t>(header.Height) <= bytes;
  if (!fits) RaiseDamaged(MessageTexts::SBMPShortPixels);
}

}  // namespace

TDecodedPicture ReadBmp(TPictureSource& source, const TDecodeRequest& request) {
  const TBmpHeader header = ReadHeader(source);
  CheckPixelData(source, header);
  const TPictureSize size{header.Width, header.Height};
  TBoxReducer reducer(size, FitInBox(size.Width, size.Height, request.MaxSide, request.MaxSide), 3);
  if (IsRunLength(header))
    ReadRunLength(source, header, reducer);
  else
    ReadUncompressed(source, header, reducer);
  TDecodedPicture picture;
  picture.StoredWidth = header.Width;
  picture.StoredHeight = header.Height;
  picture.Raster = reducer.Take();
  // Rows came bottom row first unless the header said otherwise.
  if (!header.TopDown) FlipRows(picture.Raster);
  return picture;
}
