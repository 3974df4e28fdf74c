#pragma once
// The application segments (APP0 to APP15) and comments of a JPEG file, and
// which of them a thumbnail or a web copy carries.
//
// clang-format off
// | segment                        | thumbnail | web copy  | keep metadata | in place, no location |
// |--------------------------------|-----------|-----------|---------------|-----------------------|
// | ICC colour profile (APP2)      | kept      | kept      | kept          | kept                  |
// | EXIF (APP1)                    | -         | sanitised (ExifData.h), orientation 1 | kept, orientation 1 | sanitised, its own orientation |
// | XMP (APP1; may hold GPS)       | -         | -         | kept          | -                     |
// | IPTC and others (APP3..APP15), comments | - | -       | kept          | -                     |
// | JFIF (APP0)                    | written anew by the encoder           | kept                  |
// | Adobe (APP14)                  | -         | -         | -             | kept                  |
// clang-format on
//
// The Adobe segment describes how the original's colours were encoded (YCCK,
// or RGB without transform); the copy is encoded anew and would be read with
// the wrong colours under it. A profile is dropped, whatever the rule, when it
// does not fit the copy's colours (a CMYK profile on a picture made RGB).
// A copy in place (MetadataCleaner.h) keeps the picture's own coded data, so
// it keeps the JFIF and Adobe segments that say how that data is read.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct TMarker {
  int Code = 0;  // JPEG_APP0 + n, or JPEG_COM
  std::vector<std::uint8_t> Data;
};

enum class TMetadataRule {
  Thumbnail,  // the profile only
  WebCopy,    // the profile and a sanitised EXIF
  KeepAll,    // every segment, the orientation set to 1
};

struct TMarkerContext {
  bool ProfileFits = true;  // the original's colour space is the copy's
  int Width = 0;            // of the copy
  int Height = 0;
};

std::vector<TMarker> MarkersForCopy(const std::vector<TMarker>& original, TMetadataRule rule,
                                    const TMarkerContext& copy);

// The segment as a copy in place without location carries it, or nothing;
// `exifSeen` notes the first EXIF segment, the one readers take.
std::optional<TMarker> MarkerInPlace(const TMarker& marker, bool& exifSeen);

// The segments a JPEG holds the metadata of a picture of another kind in
// (HEIF, WebP): its ICC colour profile, split into as many segments as it
// takes; its EXIF, the TIFF structure the file keeps; its XMP packet. None
// for what is empty; MarkersForCopy then picks as for a JPEG's own.
std::vector<TMarker> MarkersOfMetadata(std::span<const std::uint8_t> profile, std::span<const std::uint8_t> exif,
                                       std::span<const std::uint8_t> xmp);

bool IsExifMarker(const TMarker& marker);
// XMP, also its extension segments.
bool IsXmpMarker(const TMarker& marker);
bool IsIccProfileMarker(const TMarker& marker);
