#pragma once
// A JPEG, PNG or WebP picture without its location: its metadata segments
// or chunks are rewritten and its coded pixels pass through untouched, so a
// decoder reads the very same pixels.
//
// | format | what goes                                   | what stays                                   |
// |--------|---------------------------------------------|----------------------------------------------|
// | JPEG   | EXIF's GPS directory, maker's note, serial  | JFIF, Adobe, the ICC profile, the first EXIF |
// |        | numbers and embedded thumbnail (ExifData.h),| sanitised with its own orientation and size  |
// |        | XMP, IPTC, other APPn, comments, anything   | (JpegMarkers.h), every other segment and the |
// |        | after the end marker                        | coded data                                   |
// | PNG    | eXIf's as in JPEG, the XMP iTXt chunk, the  | eXIf sanitised, iCCP, every other chunk      |
// |        | "Raw profile type" text chunks, anything    |                                              |
// |        | after IEND                                  |                                              |
// | WebP   | EXIF's as in JPEG, XMP, anything after the  | EXIF sanitised, ICCP, every other chunk; the |
// |        | RIFF size                                   | RIFF size and the VP8X flags follow          |
//
// Both functions stream: they hold one piece of coded data and one metadata
// segment or chunk at a time, and a chunk larger than MaxMetadataChunk is
// taken for a location and left out whole.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "imaging/EmbeddedFacts.h"

// Reads up to `count` bytes at `offset`; fewer only at the end of the data.
using TReadAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* buffer, std::size_t count)>;
// Takes the next bytes of the result.
using TWriteOut = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

inline constexpr std::size_t MaxMetadataChunk = std::size_t{16} << 20;

// What a picture's metadata holds, for the album's survey and its listing.
// One byte: an album plans it for every picture.
struct TPictureMetadata {
  bool Cleanable : 1 = false;  // a JPEG, PNG or WebP picture
  bool Location : 1 = false;   // a GPS position in EXIF or XMP, or a chunk that may hold one
  bool DateTaken : 1 = false;
  bool Orientation : 1 = false;
  bool ColourProfile : 1 = false;
  bool Copyright : 1 = false;
  bool Camera : 1 = false;
};

// Reads the metadata of a JPEG, PNG or WebP picture; anything else, or data
// that cannot be read, gives Cleanable false.
TPictureMetadata ReadPictureMetadata(const TReadAt& read);

// What the EXIF and XMP of a picture of another kind hold (HEIF, AVIF:
// EmbeddedFacts.h), which a web copy with its metadata kept carries; such a
// picture is not Cleanable.
TPictureMetadata MetadataOfEmbedded(const TEmbeddedFacts& embedded);

// Writes the picture without its location (the table above). Raises
// EInvalidGraphic for data that is not a JPEG, PNG or WebP picture. A
// picture cut short is written as far as it goes.
void WriteWithoutLocation(const TReadAt& read, const TWriteOut& write);
