#include "imaging/JpegMarkers.h"

#include <cstring>
#include <string_view>

#include "imaging/ExifData.h"

namespace {

constexpr int App0 = 0xE0;
constexpr int App1 = 0xE1;
constexpr int App2 = 0xE2;
constexpr int App14 = 0xEE;

bool StartsWith(const TMarker& marker, std::string_view prefix) {
  return marker.Data.size() >= prefix.size() && std::memcmp(marker.Data.data(), prefix.data(), prefix.size()) == 0;
}

bool IsJfif(const TMarker& marker) { return marker.Code == App0 && StartsWith(marker, std::string_view("JFIF\0", 5)); }
bool IsAdobe(const TMarker& marker) { return marker.Code == App14 && StartsWith(marker, "Adobe"); }

TMarker Exif(std::vector<std::uint8_t> data) { return {App1, std::move(data)}; }

bool IsIccProfile(const TMarker& marker) {
  return marker.Code == App2 && StartsWith(marker, std::string_view("ICC_PROFILE\0", 12));
}
bool IsExif(const TMarker& marker) { return marker.Code == App1 && IsExifPayload(marker.Data); }

}  // namespace

std::vector<TMarker> MarkersForCopy(const std::vector<TMarker>& original, TMetadataRule rule,
                                    const TMarkerContext& copy) {
  std::vector<TMarker> kept;
  bool exifDone = false;
  for (const TMarker& marker : original) {
    if (IsJfif(marker) || IsAdobe(marker)) continue;
    if (IsIccProfile(marker)) {
      if (copy.ProfileFits) kept.push_back(marker);
      continue;
    }
    if (rule == TMetadataRule::Thumbnail) continue;
    if (IsExif(marker)) {
      // A file with two EXIF segments is read by its first.
      if (exifDone) continue;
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
