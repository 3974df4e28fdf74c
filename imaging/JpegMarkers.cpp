/*
 * Decides which metadata segments an output JPEG carries, and builds such segments from bare
 * metadata blocks. A segment is recognised by its code together with the signature its data starts
 * with, since one code serves several uses. One path filters a whole list for a newly encoded
 * picture, another judges a single segment for a copy in place, and a third wraps a profile, EXIF
 * and XMP so that the first path can filter them like a JPEG's own.
 */
#include "imaging/JpegMarkers.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "imaging/ExifData.h"

namespace {

constexpr int App0 = 0xE0;
constexpr int App1 = 0xE1;
constexpr int App2 = 0xE2;
constexpr int App14 = 0xEE;

// The size is compared first, so a segment shorter than the prefix is never read past its end.
bool StartsWith(const TMarker& marker, std::string_view prefix) {
  return marker.Data.size() >= prefix.size() && std::memcmp(marker.Data.data(), prefix.data(), prefix.size()) == 0;
}

// The length 5 is given because the zero belongs to the signature; a string_view made from the
// bare literal would stop before it.
bool IsJfif(const TMarker& marker) { return marker.Code == App0 && StartsWith(marker, std::string_view("JFIF\0", 5)); }
bool IsAdobe(const TMarker& marker) { return marker.Code == App14 && StartsWith(marker, "Adobe"); }

TMarker Exif(std::vector<std::uint8_t> data) { return {App1, std::move(data)}; }

bool IsIccProfile(const TMarker& marker) {
  return marker.Code == App2 && StartsWith(marker, std::string_view("ICC_PROFILE\0", 12));
}
bool IsExif(const TMarker& marker) { return marker.Code == App1 && IsExifPayload(marker.Data); }

constexpr std::string_view IccSignature("ICC_PROFILE\0", 12);
constexpr std::string_view ExifSignature("Exif\0\0", 6);
constexpr std::string_view XmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);
// A segment holds 65533 bytes; an ICC segment's own header takes 14.
constexpr std::size_t IccChunk = 65519;
// The segment's number and the count are stored in one byte each, and numbering starts at 1.
constexpr std::size_t MostIccSegments = 255;
// The two-byte length field counts itself: 65535 - 2. After the signatures, 65527 bytes are left
// for EXIF and 65504 for XMP.
constexpr std::size_t SegmentRoom = 65533;

TMarker Segment(int code, std::string_view signature, std::span<const std::uint8_t> payload) {
  TMarker marker{code, std::vector<std::uint8_t>(signature.begin(), signature.end())};
  marker.Data.insert(marker.Data.end(), payload.begin(), payload.end());
  return marker;
}

void AddIccProfile(std::span<const std::uint8_t> profile, std::vector<TMarker>& markers) {
  // Rounds up: a profile of 100000 bytes gives 2 segments, with 65519 and 34481 bytes of it. An
  // empty profile, or one needing more than 255 segments, adds nothing rather than a part.
  const std::size_t count = (profile.size() + IccChunk - 1) / IccChunk;
  if (count == 0 || count > MostIccSegments) return;
  for (std::size_t i = 0; i < count; ++i) {
    TMarker marker = Segment(App2, IccSignature, {});
    marker.Data.push_back(static_cast<std::uint8_t>(i + 1));
    marker.Data.push_back(static_cast<std::uint8_t>(count));
    const auto chunk = profile.subspan(i * IccChunk, std::min(IccChunk, profile.size() - i * IccChunk));
    marker.Data.insert(marker.Data.end(), chunk.begin(), chunk.end());
    markers.push_back(std::move(marker));
  }
}

}  // namespace

std::vector<TMarker> MarkersOfMetadata(std::span<const std::uint8_t> profile, std::span<const std::uint8_t> exif,
                                       std::span<const std::uint8_t> xmp) {
  std::vector<TMarker> markers;
  AddIccProfile(profile, markers);
  // EXIF and XMP are not split here, so a block too long for one segment is left out whole.
  if (!exif.empty() && exif.size() + ExifSignature.size() <= SegmentRoom)
    markers.push_back(Segment(App1, ExifSignature, exif));
  if (!xmp.empty() && xmp.size() + XmpSignature.size() <= SegmentRoom)
    markers.push_back(Segment(App1, XmpSignature, xmp));
  return markers;
}

std::vector<TMarker> MarkersForCopy(const std::vector<TMarker>& original, TMetadataRule rule,
                                    const TMarkerContext& copy) {
  std::vector<TMarker> kept;
  bool exifDone = false;
  for (const TMarker& marker : original) {
    if (IsJfif(marker) || IsAdobe(marker)) continue;
    // Tested before the thumbnail rule, which would otherwise drop the profile. The segments of a
    // split profile all meet the same ProfileFits, so they stay or go together and keep their
    // order.
    if (IsIccProfile(marker)) {
      if (copy.ProfileFits) kept.push_back(marker);
      continue;
    }
    if (rule == TMetadataRule::Thumbnail) continue;
    if (IsExif(marker)) {
      // A file with two EXIF segments is read by its first.
      if (exifDone) continue;
      // Set before the result is known: when the first EXIF comes out empty, a second one still
      // does not take its place.
      exifDone = true;
      std::vector<std::uint8_t> exif = rule == TMetadataRule::KeepAll
                                           ? ExifWithUprightOrientation(marker.Data)
                                           : SanitisedExif(marker.Data, copy.Width, copy.Height);
      if (!exif.empty()) kept.push_back(Exif(std::move(exif)));
      continue;
    }
    if (rule == TMetadataRule::KeepAll) kept.push_back(marker);
  }
  return kept;
}

// The caller passes the same flag, false at the start, for every segment of one picture. XMP,
// comments and other unrecognised segments give nothing.
std::optional<TMarker> MarkerInPlace(const TMarker& marker, bool& exifSeen) {
  if (IsJfif(marker) || IsAdobe(marker) || IsIccProfile(marker)) return marker;
  if (!IsExif(marker) || exifSeen) return std::nullopt;
  exifSeen = true;
  std::vector<std::uint8_t> exif = ExifWithoutLocation(marker.Data);
  if (exif.empty()) return std::nullopt;
  return Exif(std::move(exif));
}

bool IsExifMarker(const TMarker& marker) { return IsExif(marker); }

bool IsXmpMarker(const TMarker& marker) {
  return marker.Code == App1 && (StartsWith(marker, std::string_view("http://ns.adobe.com/xap/1.0/\0", 29)) ||
                                 StartsWith(marker, std::string_view("http://ns.adobe.com/xmp/extension/\0", 35)));
}

bool IsIccProfileMarker(const TMarker& marker) { return IsIccProfile(marker); }
