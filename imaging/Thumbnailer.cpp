#include "imaging/Thumbnailer.h"

#include <cstring>
#include <string>

#include "base/Exceptions.h"
#include "imaging/BmpReader.h"
#include "imaging/DecodedPicture.h"
#include "imaging/GifReader.h"
#include "imaging/ImagingTexts.h"
#include "imaging/JpegReader.h"
#include "imaging/JpegWriter.h"
#include "imaging/PictureSource.h"
#include "imaging/PngReader.h"

namespace {

// | kind | first bytes           |
// |------|-----------------------|
// | JPEG | FF D8 FF              |
// | BMP  | "BM"                  |
// | GIF  | "GIF87a" or "GIF89a"  |
// | PNG  | 89 "PNG" 0D 0A 1A 0A  |
TPictureKind KindOf(const std::uint8_t* bytes, std::size_t count) {
  auto starts = [&](const char* signature, std::size_t length) {
    return count >= length && std::memcmp(bytes, signature, length) == 0;
  };
  if (starts("\xFF\xD8\xFF", 3)) return TPictureKind::Jpeg;
  if (starts("\x89PNG\r\n\x1A\n", 8)) return TPictureKind::Png;
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return TPictureKind::Gif;
  if (starts("BM", 2)) return TPictureKind::Bmp;
  return TPictureKind::Other;
}

TPictureKind KindOf(TPictureSource& source) {
  std::size_t available = 0;
  const std::uint8_t* bytes = source.Peek(available);
  return KindOf(bytes, available);
}

void CheckRange(int value, int minimum, int maximum, std::string_view format) {
  if (value < minimum || value > maximum)
    throw EInvalidGraphicOperation(
        Format(format, {std::to_string(value), std::to_string(minimum), std::to_string(maximum)}));
}

TDecodedPicture Decode(TPictureKind kind, TPictureSource& source, const TDecodeRequest& request) {
  switch (kind) {
    case TPictureKind::Jpeg: return ReadJpeg(source, request);
    case TPictureKind::Bmp: return ReadBmp(source, request);
    case TPictureKind::Gif: return ReadGif(source, request);
    case TPictureKind::Png: return ReadPng(source, request);
    case TPictureKind::Other: break;
  }
  return {};
}

TDecodedPicture NotingDamage(TDecodedPicture picture, std::string* damage) {
  if (damage != nullptr) *damage = picture.Damage;
  return picture;
}

// Stands the reduced picture upright and writes it with the rule's segments.
TPictureSize WriteUpright(TDecodedPicture picture, int destination, const TJpegEncoding& encoding, TMetadataRule rule) {
  const TRaster upright = ApplyOrientation(picture.Raster, picture.Orientation);
  const TMarkerContext copy{picture.ProfileFits, upright.Width, upright.Height};
  WriteJpeg(destination, upright, encoding, MarkersForCopy(picture.Markers, rule, copy));
  return {upright.Width, upright.Height};
}

}  // namespace

TPictureKind PictureKindOf(int source) {
  TPictureSource in(source);
  return KindOf(in);
}

std::optional<TPictureSize> WriteThumbnail(int source, int destination, int size, std::string* damage) {
  CheckRange(size, MinThumbnailSize, MaxThumbnailSize, MessageTexts::SThumbnailSizeRange);
  TPictureSource in(source);
  const TPictureKind kind = KindOf(in);
  if (kind == TPictureKind::Other) return std::nullopt;
  const TDecodeRequest request{size, true, TMetadataRule::Thumbnail, damage != nullptr};
  // Small pictures cost little to code twice, and thumbnails are fetched by
  // the dozen: smaller Huffman tables are worth it.
  return WriteUpright(NotingDamage(Decode(kind, in, request), damage), destination, {ThumbnailQuality, true},
                      request.Metadata);
}

TPictureSize JpegPictureSize(int source) {
  TPictureSource in(source);
  return ReadJpegSize(in);
}

TPictureSize WriteWebCopy(int source, int destination, const TWebCopyOptions& options, std::string* damage) {
  CheckRange(options.MaxSide, MinWebCopySize, MaxWebCopySize, MessageTexts::SWebCopySizeRange);
  if (options.Quality < 1 || options.Quality > 100)
    throw EInvalidGraphicOperation(Format(MessageTexts::SJPEGQualityRange, {std::to_string(options.Quality)}));
  TPictureSource in(source);
  const TMetadataRule rule = options.KeepMetadata ? TMetadataRule::KeepAll : TMetadataRule::WebCopy;
  const TDecodeRequest request{options.MaxSide, false, rule, damage != nullptr};
  return WriteUpright(NotingDamage(ReadJpeg(in, request), damage), destination, {options.Quality, false}, rule);
}
