/*
 * Recognises a picture by its first bytes, decodes it with the reader for that kind, stands it
 * upright and writes it out as a JPEG. Both products take the same path: KindOf picks the kind,
 * Decode the reader, NotingDamage passes on what the decoder found, and WriteUpright turns,
 * chooses the metadata and encodes. Sizes and options are checked before the source is touched,
 * and unsupported kinds are turned away before anything is written. The remaining functions answer
 * questions about a picture, its kind, size or embedded facts, without writing anything.
 */
#include "imaging/Thumbnailer.h"

#include <cstring>
#include <span>
#include <string>

#include "base/Exceptions.h"
#include "imaging/BmpReader.h"
#include "imaging/DecodedPicture.h"
#include "imaging/GifReader.h"
#include "imaging/HeifReader.h"
#include "imaging/ImagingTexts.h"
#include "imaging/JpegReader.h"
#include "imaging/JpegWriter.h"
#include "imaging/PictureSource.h"
#include "imaging/PngReader.h"
#include "imaging/TiffReader.h"
#include "imaging/WebpReader.h"

namespace {

// The major brands of an ISO media file ("ftyp" box) that hold a HEIF
// still picture: HEVC-coded (HEIC), AV1-coded (AVIF), or either (the generic
// ones, whose compatible brands tell).
constexpr const char* HeicBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx"};
constexpr const char* AvifBrands[] = {"avif", "avis"};
constexpr const char* GenericBrands[] = {"mif1", "msf1"};

// Compares exactly four bytes at brand, which is not zero-terminated, so the caller must have made
// sure that they are there.
bool HasBrand(const std::uint8_t* brand, std::span<const char* const> brands) {
  for (const char* known : brands)
    if (std::memcmp(brand, known, 4) == 0) return true;
  return false;
}

// A file of the generic brand (mif1) is AVIF when its compatible brands,
// after the major brand and its version, say so.
bool ListsAvifBrand(const std::uint8_t* bytes, std::size_t count) {
  // The box begins with its own length, high byte first: 00 00 00 1C is 28. The caller has already
  // checked for 12 bytes, so these four can be read.
  const std::size_t box =
      std::size_t{bytes[0]} << 24 | std::size_t{bytes[1]} << 16 | std::size_t{bytes[2]} << 8 | bytes[3];
  // The length is the file's own claim, so the walk also ends at the bytes at hand. With a box of
  // 28 bytes the brands at 16, 20 and 24 are compared; at 28 the box is over.
  for (std::size_t at = 16; at + 4 <= std::min(box, count); at += 4)
    if (HasBrand(bytes + at, AvifBrands)) return true;
  return false;
}

// | kind | first bytes                                  |
// |------|----------------------------------------------|
// | JPEG | FF D8 FF                                     |
// | BMP  | "BM"                                         |
// | GIF  | "GIF87a" or "GIF89a"                         |
// | PNG  | 89 "PNG" 0D 0A 1A 0A                         |
// | HEIF | size, "ftyp", a HEIC brand                   |
// | AVIF | size, "ftyp", an AVIF brand                  |
// | WebP | "RIFF", size, "WEBP"                         |
// | TIFF | "II" 2A 00 or "MM" 00 2A                     |
TPictureKind KindOf(const std::uint8_t* bytes, std::size_t count) {
  // Lengths are given by hand because the TIFF signatures contain a zero byte, at which a string
  // length would stop. The count is compared first, so memcmp stays within the bytes at hand.
  auto starts = [&](const char* signature, std::size_t length, std::size_t at = 0) {
    return count >= at + length && std::memcmp(bytes + at, signature, length) == 0;
  };
  if (starts("\xFF\xD8\xFF", 3)) return TPictureKind::Jpeg;
  if (starts("\x89PNG\r\n\x1A\n", 8)) return TPictureKind::Png;
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return TPictureKind::Gif;
  if (starts("BM", 2)) return TPictureKind::Bmp;
  if (starts("RIFF", 4) && starts("WEBP", 4, 8)) return TPictureKind::Webp;
  if (starts("II\x2A\0", 4) || starts("MM\0\x2A", 4)) return TPictureKind::Tiff;
  // The major brand fills bytes 8 to 11, hence the 12 bytes required before HasBrand looks at it.
  if (starts("ftyp", 4, 4) && count >= 12) {
    if (HasBrand(bytes + 8, AvifBrands)) return TPictureKind::Avif;
    if (HasBrand(bytes + 8, HeicBrands)) return TPictureKind::Heif;
    // A generic file that lists no AVIF brand counts as HEIF. Decode sends both kinds to the same
    // reader, but BrowsersShow answers differently for them.
    if (HasBrand(bytes + 8, GenericBrands))
      return ListsAvifBrand(bytes, count) ? TPictureKind::Avif : TPictureKind::Heif;
  }
  return TPictureKind::Other;
}

// Peeks rather than reads: ReadWebp, for one, takes the header from the source's current position,
// which must still be the start when Decode is called.
TPictureKind KindOf(TPictureSource& source) {
  std::size_t available = 0;
  const std::uint8_t* bytes = source.Peek(available);
  return KindOf(bytes, available);
}

// Both bounds are allowed values. The format receives the value, the minimum and the maximum, in
// that order.
void CheckRange(int value, int minimum, int maximum, std::string_view format) {
  if (value < minimum || value > maximum)
    throw EInvalidGraphicOperation(
        Format(format, {std::to_string(value), std::to_string(minimum), std::to_string(maximum)}));
}

// Other yields an empty picture with no error, so callers must turn that kind away first, as
// WriteThumbnail and WriteWebCopy do.
TDecodedPicture Decode(TPictureKind kind, TPictureSource& source, const TDecodeRequest& request) {
  switch (kind) {
    case TPictureKind::Jpeg: return ReadJpeg(source, request);
    case TPictureKind::Bmp: return ReadBmp(source, request);
    case TPictureKind::Gif: return ReadGif(source, request);
    case TPictureKind::Png: return ReadPng(source, request);
    case TPictureKind::Heif:
    case TPictureKind::Avif: return ReadHeif(source, request);
    case TPictureKind::Webp: return ReadWebp(source, request);
    case TPictureKind::Tiff: return ReadTiff(source, request);
    case TPictureKind::Other: break;
  }
  return {};
}

// Runs once decoding has succeeded: if the decoder raises, the caller's string is left as it was.
TDecodedPicture NotingDamage(TDecodedPicture picture, std::string* damage) {
  if (damage != nullptr) *damage = picture.Damage;
  return picture;
}

// Stands the reduced picture upright and writes it with the rule's segments.
TPictureSize WriteUpright(TDecodedPicture picture, int destination, const TJpegEncoding& encoding, TMetadataRule rule) {
  // Orientation 1 and values outside 1 to 8 need no turning, so the samples are moved instead of
  // copied.
  const bool turned = picture.Orientation >= 2 && picture.Orientation <= 8;
  const TRaster upright = turned ? ApplyOrientation(picture.Raster, picture.Orientation) : std::move(picture.Raster);
  // Takes the sides after turning: a 1024 x 768 raster with orientation 6 is written, described
  // and returned as 768 x 1024.
  const TMarkerContext copy{picture.ProfileFits, upright.Width, upright.Height};
  WriteJpeg(destination, upright, encoding, MarkersForCopy(picture.Markers, rule, copy));
  return {upright.Width, upright.Height};
}

}  // namespace

bool TakesWebCopy(TPictureKind kind) {
  return kind == TPictureKind::Jpeg || kind == TPictureKind::Heif || kind == TPictureKind::Avif ||
         kind == TPictureKind::Webp || kind == TPictureKind::Tiff;
}

bool BrowsersShow(TPictureKind kind) { return kind != TPictureKind::Heif && kind != TPictureKind::Tiff; }

TPictureKind PictureKindOf(int source) {
  TPictureSource in(source);
  return KindOf(in);
}

std::optional<TPictureSize> WriteThumbnail(int source, int destination, int size, std::string* damage) {
  CheckRange(size, MinThumbnailSize, MaxThumbnailSize, MessageTexts::SThumbnailSizeRange);
  TPictureSource in(source);
  const TPictureKind kind = KindOf(in);
  // Returns before WriteJpeg is reached, so the destination stays untouched.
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

// Relies on the kind given and does not look at the first bytes again; the caller gets it from
// PictureKindOf.
TPictureSize PictureSizeOf(int source, TPictureKind kind) {
  TPictureSource in(source);
  switch (kind) {
    case TPictureKind::Jpeg: return ReadJpegSize(in);
    case TPictureKind::Heif:
    case TPictureKind::Avif: return ReadHeifSize(in);
    case TPictureKind::Webp: return ReadWebpSize(in);
    case TPictureKind::Tiff: return ReadTiffSize(in);
    default: break;
  }
  throw EInvalidGraphicOperation(std::string(MessageTexts::SNoWebCopyOfKind));
}

std::optional<TEmbeddedFacts> EmbeddedFactsOf(int source) {
  TPictureSource in(source);
  // Damage and read errors end in empty facts, dropping whatever was gathered so far. Other
  // exceptions pass through, as do those raised while the source is being set up, which happens
  // outside the try.
  try {
    switch (KindOf(in)) {
      case TPictureKind::Heif:
      case TPictureKind::Avif: return ReadHeifFacts(in);
      case TPictureKind::Webp: return ReadWebpFacts(in);
      case TPictureKind::Tiff: return ReadTiffFacts(in);
      default: return std::nullopt;
    }
  } catch (const EInvalidGraphic&) {
  } catch (const EReadError&) {
  }
  return TEmbeddedFacts{};
}

TPictureSize WriteWebCopy(int source, int destination, const TWebCopyOptions& options, std::string* damage) {
  CheckRange(options.MaxSide, MinWebCopySize, MaxWebCopySize, MessageTexts::SWebCopySizeRange);
  if (options.Quality < 1 || options.Quality > 100)
    throw EInvalidGraphicOperation(Format(MessageTexts::SJPEGQualityRange, {std::to_string(options.Quality)}));
  TPictureSource in(source);
  const TPictureKind kind = KindOf(in);
  if (!TakesWebCopy(kind)) throw EInvalidGraphicOperation(std::string(MessageTexts::SNoWebCopyOfKind));
  // One rule serves both the decode request and WriteUpright, so what the reader is asked for
  // matches what is written.
  const TMetadataRule rule = options.KeepMetadata ? TMetadataRule::KeepAll : TMetadataRule::WebCopy;
  const TDecodeRequest request{options.MaxSide, false, rule, damage != nullptr};
  // The second encoding value is off here, unlike for thumbnails: a large copy is not coded twice
  // for smaller Huffman tables.
  return WriteUpright(NotingDamage(Decode(kind, in, request), damage), destination, {options.Quality, false}, rule);
}
