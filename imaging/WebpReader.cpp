/*
 * Reads WebP pictures with libwebp, from a short header for the size up to the whole file for
 * decoding. ReadWebp reserves memory, loads the file, takes the metadata through the demuxer, and
 * then decodes: a still picture is scaled by the library itself, while an animation gives its
 * first full canvas, reduced afterwards. Both end in ReduceRgba, which lays the pixels over white.
 * ReadWebpFacts needs no decoder and walks the file's chunks itself, reading just the payloads it
 * wants.
 */
#include "imaging/WebpReader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Exceptions.h"
#include "base/MemoryBudget.h"
#include "base/StopRequest.h"
#include "imaging/ExifData.h"
#include "imaging/ImagingTexts.h"
#include "imaging/JpegMarkers.h"
#include "imaging/PictureTooLarge.h"

namespace {

// Enough for the header of every form (VP8, VP8L and the extended VP8X).
constexpr std::size_t HeaderBytes = 64;
// Used here for its length: IsExifPayload does the recognising, and these six bytes are then
// skipped.
constexpr std::uint8_t ExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
// A photo's EXIF and XMP are some kilobytes; more is not worth reading.
constexpr std::uint64_t MetadataLimit = 4 * 1024 * 1024;

[[noreturn]] void RaiseDamaged(std::string_view reason) {
  throw EInvalidGraphic(Format(MessageTexts::SWebPDamaged, {std::string(reason)}));
}

[[noreturn]] void RaiseStatus(VP8StatusCode status) {
  RaiseDamaged(Format(MessageTexts::SWebPStatus, {std::to_string(static_cast<int>(status))}));
}

// The first bytes of a file are enough for this. A header cut short gives an error status, and the
// size is checked before any pixel memory is asked for.
WebPBitstreamFeatures FeaturesOf(std::span<const std::uint8_t> bytes) {
  WebPBitstreamFeatures features{};
  const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status != VP8_STATUS_OK) RaiseStatus(status);
  CheckPictureSize(features.width, features.height);
  return features;
}

std::vector<std::uint8_t> ReadWhole(TPictureSource& source) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(source.Size()));
  // The header has already been read by now, so the source goes back to the start.
  source.Seek(0);
  if (!source.ReadExactly(bytes.data(), bytes.size())) RaiseDamaged(MessageTexts::SPNGShortData);
  return bytes;
}

struct TDemuxDelete {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
struct TAnimationDelete {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// A chunk's payload; empty when the file has none.
std::vector<std::uint8_t> ChunkOf(WebPDemuxer* demux, const char* kind) {
  // The iterator points into the file's bytes, so the payload is copied out before the iterator is
  // released. The 1 asks for the first chunk of that kind.
  WebPChunkIterator chunk{};
  if (!WebPDemuxGetChunk(demux, kind, 1, &chunk)) return {};
  std::vector<std::uint8_t> payload(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
  WebPDemuxReleaseChunkIterator(&chunk);
  return payload;
}

// The EXIF chunk holds the TIFF structure, mostly without the signature a
// JPEG segment starts with.
std::vector<std::uint8_t> ExifStructureOf(std::vector<std::uint8_t> payload) {
  // A payload without the signature already begins with the TIFF structure and passes through
  // unchanged.
  if (IsExifPayload(payload)) payload.erase(payload.begin(), payload.begin() + sizeof ExifSignature);
  return payload;
}

// The picture's colour profile, EXIF and XMP as a copy may carry them, and
// the orientation its EXIF gives.
void TakeMetadata(const WebPData& data, TDecodedPicture& picture) {
  const std::unique_ptr<WebPDemuxer, TDemuxDelete> demux(WebPDemux(&data));
  // Without a demuxer the picture just goes without markers and keeps its default orientation; the
  // decoder still has its say on the pixels.
  if (!demux) return;
  // Chunk names are four characters long, so the space in "XMP " belongs to the name.
  picture.Markers = MarkersOfMetadata(ChunkOf(demux.get(), "ICCP"), ExifStructureOf(ChunkOf(demux.get(), "EXIF")),
                                      ChunkOf(demux.get(), "XMP "));
  for (const TMarker& marker : picture.Markers)
    if (IsExifMarker(marker)) picture.Orientation = ReadExifOrientation(marker.Data);
}

// Expects rows of four bytes per pixel without padding, size.Width to a row. When size and result
// are equal, as for still pictures, the pass serves to remove the alpha.
TRaster ReduceRgba(const std::uint8_t* rgba, TPictureSize size, TPictureSize result) {
  TBoxReducer reducer(size, result, 3);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.Width) * 3);
  const std::size_t stride = static_cast<std::size_t>(size.Width) * 4;
  for (int y = 0; y < size.Height; ++y) {
    CheckStop();
    CompositeOntoWhite(rgba + stride * static_cast<std::size_t>(y), rgb.data(), size.Width);
    reducer.AddRow(rgb.data());
  }
  return reducer.Take();
}

// A still picture, scaled by the library to the result as it decodes.
TRaster DecodeStill(std::span<const std::uint8_t> bytes, TPictureSize result) {
  WebPDecoderConfig config;
  // Fails when the library's interface version does not match the headers this was built with.
  if (!WebPInitDecoderConfig(&config)) RaiseDamaged("version");
  config.options.use_scaling = 1;
  config.options.scaled_width = result.Width;
  config.options.scaled_height = result.Height;
  config.options.use_threads = 0;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(result.Width) * static_cast<std::size_t>(result.Height) * 4);
  config.output.colorspace = MODE_RGBA;
  // The library writes straight into the vector, which keeps ownership; the stride and size tell
  // it where the rows and the buffer end.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = rgba.data();
  config.output.u.RGBA.stride = result.Width * 4;
  config.output.u.RGBA.size = rgba.size();
  const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
  // Comes before the status check so that the output buffer is released on failure too. The
  // external pixels are not freed by it.
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) RaiseStatus(status);
  // The picture already has its final size, so both sizes are the same.
  return ReduceRgba(rgba.data(), result, result);
}

TRaster DecodeFirstFrame(const WebPData& data, TPictureSize size, TPictureSize result) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) RaiseDamaged("version");
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  const std::unique_ptr<WebPAnimDecoder, TAnimationDelete> decoder(WebPAnimDecoderNew(&data, &options));
  if (!decoder) RaiseDamaged("its animation cannot be read");
  WebPAnimInfo info{};
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  // The canvas must have the size the header gave, because ReduceRgba steps through it by that
  // width and height. The frame is decoded only once this holds.
  if (!WebPAnimDecoderGetInfo(decoder.get(), &info) || static_cast<int>(info.canvas_width) != size.Width ||
      static_cast<int>(info.canvas_height) != size.Height ||
      !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp))
    RaiseDamaged("its first frame cannot be decoded");
  // The canvas belongs to the decoder, so it has to be reduced before the decoder goes out of
  // scope.
  return ReduceRgba(canvas, size, result);
}

}  // namespace

TPictureSize ReadWebpSize(TPictureSource& source) {
  std::uint8_t header[HeaderBytes];
  // Files shorter than the buffer are fine: only the bytes really read are examined.
  const std::size_t count = source.Read(header, sizeof header);
  const WebPBitstreamFeatures features = FeaturesOf({header, count});
  return {features.width, features.height};
}

TEmbeddedFacts ReadWebpFacts(TPictureSource& source) {
  TEmbeddedFacts facts;
  const TPictureSize size = ReadWebpSize(source);
  facts.Width = size.Width;
  facts.Height = size.Height;
  // The chunks after the RIFF header, each its kind, its size and its
  // payload, padded to an even length.
  for (std::uint64_t at = 12; at + 8 <= source.Size();) {
    std::uint8_t header[8];
    source.Seek(at);
    // A file that ends early stops the walk, and the facts found so far are kept.
    if (!source.ReadExactly(header, sizeof header)) break;
    const std::string_view kind(reinterpret_cast<const char*>(header), 4);
    // Low byte first: 0A 01 00 00 is 266.
    const std::uint64_t length = std::uint64_t{header[4]} | std::uint64_t{header[5]} << 8 |
                                 std::uint64_t{header[6]} << 16 | std::uint64_t{header[7]} << 24;
    // The loop condition guarantees at + 8 within the file, so the subtraction cannot wrap around;
    // adding to the length instead is avoided.
    if (length > source.Size() - at - 8) break;
    // Larger metadata is passed over like any other chunk and does not end the walk. If a kind
    // occurs twice, the later payload replaces the earlier.
    if ((kind == "EXIF" || kind == "XMP ") && length <= MetadataLimit) {
      std::vector<std::uint8_t> payload(static_cast<std::size_t>(length));
      if (!source.ReadExactly(payload.data(), payload.size())) break;
      if (kind == "XMP ")
        facts.Xmp.assign(payload.begin(), payload.end());
      else if (IsExifPayload(payload))
        facts.Exif.assign(payload.begin() + sizeof ExifSignature, payload.end());
      else
        facts.Exif = std::move(payload);
    }
    // A chunk at 12 with 13 bytes of payload is followed by one pad byte, so the next starts at 12
    // + 8 + 13 + 1 = 34. Each round seeks anew, whether or not the payload was read.
    at += 8 + length + (length & 1);
  }
  return facts;
}

TDecodedPicture ReadWebp(TPictureSource& source, const TDecodeRequest& request) {
  std::uint8_t header[HeaderBytes];
  const WebPBitstreamFeatures features = FeaturesOf({header, source.Read(header, sizeof header)});
  const TPictureSize size{features.width, features.height};
  const TPictureSize result = FitInBox(size.Width, size.Height, request.MaxSide, request.MaxSide);
  // The file in memory and the pixels held: the result, or an animation's
  // canvas and the one before it.
  const std::size_t pixels = features.has_animation
                                 ? static_cast<std::size_t>(size.Width) * static_cast<std::size_t>(size.Height) * 8
                                 : static_cast<std::size_t>(result.Width) * static_cast<std::size_t>(result.Height) * 4;
  // The EXIF is still unread, so the result is reckoned with orientation 8, one that swaps the
  // sides. A still reduced to 1000 x 750 adds 3000000 bytes of pixels; an animation of that canvas
  // size adds 6000000.
  TMemoryBudget::TReservation reservation = ReserveForDecode(
      static_cast<std::size_t>(source.Size()) + pixels + ResultBytes(result, 8), size.Width, size.Height);
  const std::vector<std::uint8_t> bytes = ReadWhole(source);
  // Only points to the bytes, which must stay alive and unchanged until the metadata and the
  // pixels have been taken.
  const WebPData data{bytes.data(), bytes.size()};
  TDecodedPicture picture;
  picture.StoredWidth = size.Width;
  picture.StoredHeight = size.Height;
  TakeMetadata(data, picture);
  picture.Raster = features.has_animation ? DecodeFirstFrame(data, size, result) : DecodeStill(bytes, result);
  picture.Memory = std::move(reservation);
  return picture;
}
