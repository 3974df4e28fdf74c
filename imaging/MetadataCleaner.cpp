#include "imaging/MetadataCleaner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Exceptions.h"
#include "imaging/ExifData.h"
#include "imaging/ImagingTexts.h"
#include "imaging/JpegMarkers.h"

namespace {

constexpr std::size_t PieceBytes = 64 * 1024;

// The picture's bytes, read in pieces.
class TInput {
public:
  explicit TInput(const TReadAt& read) : FRead(read), FBuffer(PieceBytes) {}

  // The next bytes buffered, refilled when none are left; 0 at the end.
  std::size_t Available() {
    if (FStart == FLength) {
      FOffset += FLength;
      FStart = 0;
      FLength = FRead(FOffset, FBuffer.data(), FBuffer.size());
    }
    return FLength - FStart;
  }
  const std::uint8_t* Data() const { return FBuffer.data() + FStart; }
  void Consume(std::size_t count) { FStart += count; }

  std::optional<std::uint8_t> Byte() {
    if (Available() == 0) return std::nullopt;
    return FBuffer[FStart++];
  }
  // Exactly `count` bytes into `out`; false when the data ends first.
  bool Read(std::uint8_t* out, std::size_t count) {
    while (count > 0) {
      const std::size_t here = std::min(count, Available());
      if (here == 0) return false;
      std::memcpy(out, Data(), here);
      Consume(here);
      out += here;
      count -= here;
    }
    return true;
  }
  bool Read(std::vector<std::uint8_t>& out, std::size_t count) {
    out.resize(count);
    return Read(out.data(), count);
  }
  // Goes past `count` bytes without reading them; the end shows at the next read.
  void Skip(std::uint64_t count) {
    if (count <= FLength - FStart) {
      FStart += static_cast<std::size_t>(count);
      return;
    }
    FOffset += FStart + count;
    FStart = FLength = 0;
  }
  // Hands `count` bytes on; false when the data ends first.
  template <typename TTake>
  bool Pass(std::uint64_t count, TTake take) {
    while (count > 0) {
      const std::size_t here = static_cast<std::size_t>(std::min<std::uint64_t>(count, Available()));
      if (here == 0) return false;
      take(Data(), here);
      Consume(here);
      count -= here;
    }
    return true;
  }

private:
  const TReadAt& FRead;
  std::vector<std::uint8_t> FBuffer;
  std::uint64_t FOffset = 0;  // of FBuffer[0]
  std::size_t FStart = 0;
  std::size_t FLength = 0;
};

// The result, handed on in pieces.
class TOutput {
public:
  explicit TOutput(const TWriteOut* write) : FWrite(write) {}
  ~TOutput() = default;
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  bool Writes() const { return FWrite != nullptr; }
  void Add(const std::uint8_t* bytes, std::size_t count) {
    if (!FWrite) return;
    if (FBuffer.size() + count > PieceBytes) Flush();
    if (count >= PieceBytes) {
      (*FWrite)(bytes, count);
      return;
    }
    FBuffer.insert(FBuffer.end(), bytes, bytes + count);
  }
  void Add(std::span<const std::uint8_t> bytes) { Add(bytes.data(), bytes.size()); }
  void Flush() {
    if (FWrite && !FBuffer.empty()) (*FWrite)(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
  }

private:
  const TWriteOut* FWrite;
  std::vector<std::uint8_t> FBuffer;
};

bool StartsWith(std::span<const std::uint8_t> data, std::string_view prefix) {
  return data.size() >= prefix.size() && std::memcmp(data.data(), prefix.data(), prefix.size()) == 0;
}

bool Contains(std::span<const std::uint8_t> data, std::string_view text) {
  return std::search(data.begin(), data.end(), text.begin(), text.end()) != data.end();
}

// XMP names a position with the EXIF schema's GPS properties.
bool XmpHasLocation(std::span<const std::uint8_t> xmp) { return Contains(xmp, "GPS"); }

void NoteExif(std::span<const std::uint8_t> payload, TPictureMetadata& found) {
  const TExifContents exif = ReadExifContents(payload);
  found.Location |= exif.Location;
  found.DateTaken |= exif.DateTaken;
  found.Orientation |= exif.Orientation;
  found.Copyright |= exif.Copyright;
  found.Camera |= exif.Camera;
}

constexpr std::string_view ExifSignature("Exif\0\0", 6);

// EXIF as PNG and WebP carry it, the TIFF structure alone (WebP writers put
// the JPEG signature in front now and then), with its signature.
std::vector<std::uint8_t> WithSignature(std::span<const std::uint8_t> tiff) {
  constexpr std::array<std::uint8_t, 6> signature = {'E', 'x', 'i', 'f', 0, 0};
  const bool signed_ = StartsWith(tiff, ExifSignature);
  std::vector<std::uint8_t> payload(tiff.size() + (signed_ ? 0 : signature.size()));
  if (!signed_) std::copy(signature.begin(), signature.end(), payload.begin());
  std::copy(tiff.begin(), tiff.end(), payload.end() - static_cast<std::ptrdiff_t>(tiff.size()));
  return payload;
}

std::vector<std::uint8_t> TiffWithoutLocation(std::span<const std::uint8_t> tiff) {
  std::vector<std::uint8_t> exif = ExifWithoutLocation(WithSignature(tiff));
  if (!exif.empty()) exif.erase(exif.begin(), exif.begin() + static_cast<std::ptrdiff_t>(ExifSignature.size()));
  return exif;
}

// ---- JPEG --------------------------------------------------------------

constexpr std::uint8_t Sos = 0xDA, Eoi = 0xD9;

bool IsStandalone(std::uint8_t code) { return code == 0x01 || (code >= 0xD0 && code <= 0xD8); }
bool IsMetadata(std::uint8_t code) { return (code >= 0xE0 && code <= 0xEF) || code == 0xFE; }

void NoteJpegMarker(const TMarker& marker, TPictureMetadata& found) {
  if (IsExifMarker(marker)) NoteExif(marker.Data, found);
  if (IsXmpMarker(marker)) found.Location |= XmpHasLocation(marker.Data);
  if (IsIccProfileMarker(marker)) found.ColourProfile = true;
}

void AddMarker(TOutput& out, std::uint8_t code, std::span<const std::uint8_t> data) {
  const std::size_t length = data.size() + 2;
  const std::uint8_t head[4] = {0xFF, code, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
  out.Add(head, 4);
  out.Add(data);
}

// The entropy-coded data after a scan's header, up to the marker that ends
// it (stuffed FF 00 and restart markers belong to the data); the code of that
// marker, or nothing at the end of the data.
std::optional<std::uint8_t> PassScan(TInput& in, TOutput& out) {
  for (;;) {
    const std::size_t count = in.Available();
    if (count == 0) return std::nullopt;
    const std::uint8_t* data = in.Data();
    const auto* ff = static_cast<const std::uint8_t*>(std::memchr(data, 0xFF, count));
    const std::size_t plain = ff ? static_cast<std::size_t>(ff - data) : count;
    out.Add(data, plain);
    in.Consume(plain);
    if (!ff) continue;
    in.Consume(1);
    // Fill bytes may stand before a marker; they go.
    std::optional<std::uint8_t> next = in.Byte();
    while (next && *next == 0xFF) next = in.Byte();
    if (!next) return std::nullopt;
    if (*next != 0x00 && !(*next >= 0xD0 && *next <= 0xD7)) return next;
    const std::uint8_t pair[2] = {0xFF, *next};
    out.Add(pair, 2);
  }
}

// The segments from the first marker after SOI on. Finding stops at the
// first scan, which every metadata segment that counts comes before.
void WalkJpeg(TInput& in, TOutput& out, TPictureMetadata& found) {
  bool exifSeen = false;
  int code = -1;  // the marker a scan ended at, read already; -1 for none
  for (;;) {
    if (code < 0) {
      std::optional<std::uint8_t> byte = in.Byte();
      while (byte && *byte != 0xFF) byte = in.Byte();  // garbage between segments goes
      while (byte && *byte == 0xFF) byte = in.Byte();
      if (!byte) return;
      code = *byte;
    }
    const auto marker = static_cast<std::uint8_t>(code);
    code = -1;
    const std::uint8_t head[2] = {0xFF, marker};
    if (marker == Eoi) {
      out.Add(head, 2);
      return;
    }
    if (IsStandalone(marker)) {
      out.Add(head, 2);
      continue;
    }
    std::uint8_t lengthBytes[2];
    if (!in.Read(lengthBytes, 2)) return;
    const std::size_t length = std::size_t{lengthBytes[0]} << 8 | lengthBytes[1];
    if (length < 2) return;
    if (IsMetadata(marker)) {
      TMarker segment{marker, {}};
      if (!in.Read(segment.Data, length - 2)) return;  // a segment cut short goes
      NoteJpegMarker(segment, found);
      if (const auto kept = MarkerInPlace(segment, exifSeen)) AddMarker(out, marker, kept->Data);
      continue;
    }
    if (!out.Writes() && marker == Sos) return;
    out.Add(head, 2);
    out.Add(lengthBytes, 2);
    if (!in.Pass(length - 2, [&](const std::uint8_t* bytes, std::size_t count) { out.Add(bytes, count); })) return;
    if (marker != Sos) continue;
    const std::optional<std::uint8_t> next = PassScan(in, out);
    if (!next) return;
    code = *next;
  }
}

// ---- PNG ---------------------------------------------------------------

constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Crc32(std::span<const std::uint8_t> type, std::span<const std::uint8_t> data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  const auto add = [&crc](std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
      crc ^= byte;
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  };
  add(type);
  add(data);
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void PutBigEndian32(std::uint8_t* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void AddPngChunk(TOutput& out, const std::uint8_t* type, std::span<const std::uint8_t> data) {
  std::uint8_t head[8];
  PutBigEndian32(head, static_cast<std::uint32_t>(data.size()));
  std::memcpy(head + 4, type, 4);
  out.Add(head, 8);
  out.Add(data);
  std::uint8_t crc[4];
  PutBigEndian32(crc, Crc32({type, 4}, data));
  out.Add(crc, 4);
}

bool IsPngType(const std::uint8_t* type, std::string_view name) { return std::memcmp(type, name.data(), 4) == 0; }

// The text chunks that hold metadata: XMP, and the raw EXIF, XMP or IPTC
// profiles some tools keep in text (hex, often compressed), which may hold a
// position.
enum class TPngText { Other, Xmp, RawProfile };

TPngText TextKind(std::span<const std::uint8_t> data) {
  if (StartsWith(data, std::string_view("XML:com.adobe.xmp\0", 18))) return TPngText::Xmp;
  if (StartsWith(data, "Raw profile type ")) return TPngText::RawProfile;
  return TPngText::Other;
}

// Enough of a text chunk to tell its keyword.
constexpr std::size_t KeywordBytes = 80;

void WalkPng(TInput& in, TOutput& out, TPictureMetadata& found) {
  out.Add(PngSignature);
  std::vector<std::uint8_t> data;
  for (;;) {
    std::uint8_t head[8];
    if (!in.Read(head, 8)) return;
    const std::uint32_t length = BigEndian32(head);
    const std::uint8_t* type = head + 4;
    const bool exif = IsPngType(type, "eXIf");
    const bool text = IsPngType(type, "iTXt") || IsPngType(type, "tEXt") || IsPngType(type, "zTXt");
    if (IsPngType(type, "iCCP")) found.ColourProfile = true;
    if (exif || text) {
      if (length > MaxMetadataChunk) {
        found.Location = true;
        in.Skip(std::uint64_t{length} + 4);
        continue;
      }
      if (!in.Read(data, length)) return;
      in.Skip(4);
      if (exif) {
        NoteExif(WithSignature(data), found);
        const std::vector<std::uint8_t> kept = TiffWithoutLocation(data);
        if (!kept.empty()) AddPngChunk(out, type, kept);
        continue;
      }
      const TPngText kind = TextKind({data.data(), std::min<std::size_t>(data.size(), KeywordBytes)});
      // A compressed XMP packet is taken to hold a position: it is not
      // inflated only to be told.
      const bool compressedXmp = kind == TPngText::Xmp && (data.size() < 19 || data[18] != 0);
      if (kind == TPngText::Xmp) found.Location |= compressedXmp || XmpHasLocation(data);
      if (kind == TPngText::RawProfile) found.Location = true;
      if (kind == TPngText::Other) AddPngChunk(out, type, data);
      continue;
    }
    const bool end = IsPngType(type, "IEND");
    if (!out.Writes() && !end) {
      in.Skip(std::uint64_t{length} + 4);
      continue;
    }
    out.Add(head, 8);
    if (!in.Pass(std::uint64_t{length} + 4,
                 [&](const std::uint8_t* bytes, std::size_t count) { out.Add(bytes, count); }))
      return;
    if (end) return;
  }
}

// ---- WebP --------------------------------------------------------------

constexpr std::uint8_t VP8XExif = 0x08, VP8XXmp = 0x04;

std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[0];
}

void PutLittleEndian32(std::uint8_t* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool IsFourCC(const std::uint8_t* code, std::string_view name) { return std::memcmp(code, name.data(), 4) == 0; }

// One chunk of the RIFF container as the copy has it.
struct TWebPChunk {
  std::uint8_t Code[4];
  std::uint32_t Size;              // of its data, without the pad byte
  std::vector<std::uint8_t> Data;  // a rewritten EXIF or the VP8X header; else empty, passed through
  bool Rewritten = false;
  bool Dropped = false;
};

std::uint64_t Padded(std::uint64_t size) { return size + (size & 1); }

// Reads the next chunk's header and, for metadata, its data, deciding what
// the copy holds of it; nothing at the end of the container or the data.
std::optional<TWebPChunk> NextWebPChunk(TInput& in, std::uint64_t& left, TPictureMetadata& found) {
  if (left < 8) return std::nullopt;
  std::uint8_t head[8];
  if (!in.Read(head, 8)) return std::nullopt;
  left -= 8;
  TWebPChunk chunk{};
  std::memcpy(chunk.Code, head, 4);
  chunk.Size = LittleEndian32(head + 4);
  const std::uint64_t stored = std::min<std::uint64_t>(Padded(chunk.Size), left);
  const bool exif = IsFourCC(chunk.Code, "EXIF"), xmp = IsFourCC(chunk.Code, "XMP "),
             vp8x = IsFourCC(chunk.Code, "VP8X");
  if (IsFourCC(chunk.Code, "ICCP")) found.ColourProfile = true;
  if (!(exif || xmp || vp8x)) return chunk;
  left -= stored;
  if (chunk.Size > MaxMetadataChunk || chunk.Size > stored) {
    found.Location = true;
    chunk.Dropped = true;
    in.Skip(stored);
    return chunk;
  }
  std::vector<std::uint8_t> data;
  if (!in.Read(data, chunk.Size)) return std::nullopt;
  in.Skip(stored - chunk.Size);
  chunk.Rewritten = true;
  if (vp8x) {
    chunk.Data = std::move(data);
  } else if (exif) {
    NoteExif(WithSignature(data), found);
    chunk.Data = TiffWithoutLocation(data);
    chunk.Dropped = chunk.Data.empty();
    chunk.Size = static_cast<std::uint32_t>(chunk.Data.size());
  } else {
    found.Location |= XmpHasLocation(data);
    chunk.Dropped = true;
  }
  return chunk;
}

void AddWebPChunkHead(TOutput& out, const TWebPChunk& chunk) {
  std::uint8_t head[8];
  std::memcpy(head, chunk.Code, 4);
  PutLittleEndian32(head + 4, chunk.Size);
  out.Add(head, 8);
}

// The container's size comes first, so the chunks are walked twice: once to
// learn what the copy holds, once to write it.
void WalkWebP(const TReadAt& read, TInput& in, TOutput& out, std::uint64_t containerSize, TPictureMetadata& found) {
  std::uint64_t left = containerSize - 4;  // after "WEBP"
  std::vector<TWebPChunk> metadata;        // the rewritten ones, in order
  std::uint64_t newSize = 4;
  bool exifKept = false;
  while (auto chunk = NextWebPChunk(in, left, found)) {
    if (!chunk->Rewritten && !chunk->Dropped) {
      const std::uint64_t stored = std::min<std::uint64_t>(Padded(chunk->Size), left);
      left -= stored;
      newSize += 8 + stored;
      in.Skip(stored);
      continue;
    }
    if (!chunk->Dropped) newSize += 8 + Padded(chunk->Size);
    if (IsFourCC(chunk->Code, "EXIF") && !chunk->Dropped) exifKept = true;
  }
  if (!out.Writes()) return;

  // Second pass: the same chunks, written.
  TInput again(read);
  std::uint8_t riff[12];
  again.Read(riff, 12);
  PutLittleEndian32(riff + 4, static_cast<std::uint32_t>(newSize));
  out.Add(riff, 12);
  TPictureMetadata ignored;
  left = containerSize - 4;
  while (auto chunk = NextWebPChunk(again, left, ignored)) {
    if (chunk->Dropped) continue;
    if (!chunk->Rewritten) {
      const std::uint64_t stored = std::min<std::uint64_t>(Padded(chunk->Size), left);
      left -= stored;
      AddWebPChunkHead(out, *chunk);
      if (!again.Pass(stored, [&](const std::uint8_t* bytes, std::size_t count) { out.Add(bytes, count); })) break;
      continue;
    }
    if (IsFourCC(chunk->Code, "VP8X") && !chunk->Data.empty()) {
      chunk->Data[0] = static_cast<std::uint8_t>(chunk->Data[0] & ~(VP8XXmp | (exifKept ? 0 : VP8XExif)));
    }
    AddWebPChunkHead(out, *chunk);
    out.Add(chunk->Data);
    if (chunk->Data.size() % 2 != 0) out.Add(std::array<std::uint8_t, 1>{0});
  }
}

// ---- the formats -------------------------------------------------------

enum class TFormat { Jpeg, Png, WebP, Other };

TFormat FormatOf(const std::uint8_t* bytes, std::size_t count) {
  if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return TFormat::Jpeg;
  if (count >= 8 && std::memcmp(bytes, PngSignature.data(), 8) == 0) return TFormat::Png;
  if (count >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0) return TFormat::WebP;
  return TFormat::Other;
}

// Walks the picture, writing to `out` when it writes; false for data that is
// not one of the three formats.
bool Walk(const TReadAt& read, TOutput& out, TPictureMetadata& found) {
  TInput in(read);
  std::uint8_t start[12] = {};
  std::size_t got = 0;
  while (got < sizeof start) {
    const std::size_t here = std::min(sizeof start - got, in.Available());
    if (here == 0) break;
    std::memcpy(start + got, in.Data(), here);
    in.Consume(here);
    got += here;
  }
  const TFormat format = FormatOf(start, got);
  if (format == TFormat::Other) return false;
  TInput picture(read);
  switch (format) {
    case TFormat::Jpeg:
      picture.Consume(std::min<std::size_t>(2, picture.Available()));
      out.Add(start, 2);
      WalkJpeg(picture, out, found);
      break;
    case TFormat::Png:
      picture.Consume(std::min<std::size_t>(8, picture.Available()));
      WalkPng(picture, out, found);
      break;
    case TFormat::WebP: {
      std::uint8_t skip[12];
      picture.Read(skip, 12);
      const std::uint64_t size = LittleEndian32(start + 4);
      if (size < 4) return false;
      WalkWebP(read, picture, out, size, found);
      break;
    }
    case TFormat::Other: break;
  }
  out.Flush();
  return true;
}

}  // namespace

TPictureMetadata ReadPictureMetadata(const TReadAt& read) {
  TPictureMetadata found;
  TOutput nowhere(nullptr);
  found.Cleanable = Walk(read, nowhere, found);
  if (!found.Cleanable) return {};
  return found;
}

TPictureMetadata MetadataOfEmbedded(const TEmbeddedFacts& embedded) {
  TPictureMetadata found;
  if (!embedded.Exif.empty()) {
    std::vector<std::uint8_t> payload{'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), embedded.Exif.begin(), embedded.Exif.end());
    const TExifContents exif = ReadExifContents(payload);
    found.Location = exif.Location;
    found.DateTaken = exif.DateTaken;
    found.Orientation = exif.Orientation;
    found.Copyright = exif.Copyright;
    found.Camera = exif.Camera;
  }
  const std::span<const std::uint8_t> xmp(reinterpret_cast<const std::uint8_t*>(embedded.Xmp.data()),
                                          embedded.Xmp.size());
  found.Location = found.Location || XmpHasLocation(xmp);
  return found;
}

void WriteWithoutLocation(const TReadAt& read, const TWriteOut& write) {
  TPictureMetadata found;
  TOutput out(&write);
  if (!Walk(read, out, found)) throw EInvalidGraphic(std::string(MessageTexts::SMetadataNotCleanable));
}
