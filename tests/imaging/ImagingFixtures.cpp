/*
 * Builds JPEG, BMP, GIF and PNG pictures and metadata blocks in memory, and decodes a JPEG again
 * so that a test can compare its pixels and markers. A fixture starts as a raster, usually of few
 * flat colours, which the encoders read through PixelAt; the palette formats first turn it into
 * indices. BMP files and the bare PNG header are put together byte by byte, while the other
 * formats go through their libraries or the shared JPEG fixture. Where an encoder here checks for
 * failure, it throws through Fail.
 */
#include "tests/imaging/ImagingFixtures.h"

#include "tests/support/JpegFixture.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

// With an odd size the middle column and row go to the right and bottom: of 5 columns, 2 are left
// and 3 are right.
TRaster Quadrants(int width, int height, TRgb topLeft, TRgb topRight, TRgb bottomLeft, TRgb bottomRight) {
  TRaster raster(width, height, 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      const TRgb c = bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft);
      std::uint8_t* p = raster.Row(y) + 3 * x;
      p[0] = c.R, p[1] = c.G, p[2] = c.B;
    }
  return raster;
}

// The top left pixel is black. Neighbours differ by the full range, so averaging or shifting by
// one pixel shows up clearly.
TRaster Checkerboard(int width, int height) {
  TRaster raster(width, height, 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) std::fill_n(raster.Row(y) + 3 * x, 3, (x + y) % 2 == 0 ? 0 : 255);
  return raster;
}

// A single grey sample is repeated in all three channels, so callers can compare grey and colour
// rasters alike. The position is not checked against the size.
TRgb PixelAt(const TRaster& raster, int x, int y) {
  const std::uint8_t* p = raster.Row(y) + raster.Channels * x;
  return raster.Channels == 1 ? TRgb{p[0], p[0], p[0]} : TRgb{p[0], p[1], p[2]};
}

// Each channel is compared on its own and the tolerance is inclusive: 250 against 255 passes with
// 5 and fails with 4.
bool Near(TRgb seen, TRgb expected, int tolerance) {
  return std::abs(seen.R - expected.R) <= tolerance && std::abs(seen.G - expected.G) <= tolerance &&
         std::abs(seen.B - expected.B) <= tolerance;
}

std::string Describe(TRgb c) {
  return "(" + std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B) + ")";
}

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("fixture: " + what); }

}  // namespace

// The grey form takes only the red sample of each pixel, so the raster is expected to have equal
// channels there. The markers become segments in the order given.
std::string MakeJpeg(const TRaster& pixels, TJpegColour colour, bool progressive, const std::vector<TMarker>& markers) {
  const bool grey = colour == TJpegColour::Grey, cmyk = colour == TJpegColour::AdobeCmyk;
  TJpegFixture fixture;
  fixture.Width = pixels.Width;
  fixture.Height = pixels.Height;
  fixture.Samples = grey ? TJpegSamples::Grey : cmyk ? TJpegSamples::CmykAsYcck : TJpegSamples::Rgb;
  fixture.Progressive = progressive;
  for (const TMarker& marker : markers) fixture.Segments.push_back({marker.Code, marker.Data});
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) {
      const TRgb c = PixelAt(pixels, x, y);
      if (grey) fixture.Pixels.push_back(c.R);
      if (cmyk) fixture.Pixels.insert(fixture.Pixels.end(), {c.R, c.G, c.B, 255});  // inverted: full K' is no ink
      if (!grey && !cmyk) fixture.Pixels.insert(fixture.Pixels.end(), {c.R, c.G, c.B});
    }
  return JpegFromSamples(fixture);
}

namespace {

// Low byte first, the order of BMP fields; PNG needs the opposite order, which AddChunk writes
// itself.
void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Gives 0xRRGGBB, so (1, 2, 3) becomes 0x010203. It serves as the map key for palette colours and
// as the lower three bytes of a 32-bit BMP pixel.
std::uint32_t Packed(TRgb c) { return static_cast<std::uint32_t>(c.R) << 16 | c.G << 8 | c.B; }

// The indices of the picture's pixels in a palette of its colours.
std::vector<std::uint8_t> Indices(const TRaster& pixels, std::vector<TRgb>& palette) {
  // Colours are numbered in the order they first appear, row by row: Quadrants with four different
  // colours gives 0, 1, 2 and 3 for top left, top right, bottom left and bottom right. The caller
  // passes an empty palette, since its size is the next index.
  std::map<std::uint32_t, std::uint8_t> index;
  std::vector<std::uint8_t> out;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) {
      const TRgb c = PixelAt(pixels, x, y);
      auto [it, added] = index.emplace(Packed(c), static_cast<std::uint8_t>(palette.size()));
      if (added) palette.push_back(c);
      out.push_back(it->second);
    }
  // A 257th colour would have wrapped round to index 0, but the indices are then dropped with the
  // exception.
  if (palette.size() > 256) Fail("more than 256 colours");
  return out;
}

// One row of RLE8 or RLE4 data: runs of equal indices of at most 255 pixels
// (runs of 4-bit pixels hold the same index in both nibbles).
std::string RunRow(const std::uint8_t* indices, int width, bool four) {
  std::string out;
  for (int x = 0; x < width;) {
    // Seven pixels of indices 2 2 2 2 5 5 5 become the pairs (4, 2) and (3, 5). A run stops at 255
    // because its length has to fit in one byte, and a longer one goes on in a new pair.
    int run = 1;
    while (x + run < width && run < 255 && indices[x + run] == indices[x]) ++run;
    out += static_cast<char>(run);
    out += static_cast<char>(four ? indices[x] << 4 | indices[x] : indices[x]);
    x += run;
  }
  // Zero, zero is the end-of-line code. The length is given because a plain literal would end at
  // its first zero byte.
  return out + std::string("\0\0", 2);
}

// One uncompressed BMP row. Depths up to 8 take the palette indices; above that the indices are
// empty and the colours come from the raster.
std::string StoredRow(const TRaster& pixels, const std::vector<std::uint8_t>& indices, int y, int bits) {
  std::string row;
  const std::uint8_t* line = indices.empty() ? nullptr : indices.data() + static_cast<std::size_t>(y) * pixels.Width;
  if (bits <= 8) {
    // The first pixel goes into the highest bits of a byte. At 4 bits, pixel 0 is shifted by 4 and
    // pixel 1 by 0, both in byte 0; 5 pixels need (5 * 4 + 7) / 8 = 3 bytes.
    row.assign((static_cast<std::size_t>(pixels.Width) * bits + 7) / 8, '\0');
    for (int x = 0; x < pixels.Width; ++x)
      row[static_cast<std::size_t>(x * bits / 8)] |= static_cast<char>(line[x] << (8 - bits - (x * bits) % 8));
  }
  for (int x = 0; bits > 8 && x < pixels.Width; ++x) {
    const TRgb c = PixelAt(pixels, x, y);
    // Five bits a channel with the top bit clear: pure red is 31 << 10 = 0x7C00.
    if (bits == 16) Put16(row, (c.R >> 3) << 10 | (c.G >> 3) << 5 | c.B >> 3);
    if (bits == 24) row += std::string{static_cast<char>(c.B), static_cast<char>(c.G), static_cast<char>(c.R)};
    if (bits == 32) Put32(row, 0xFF000000u | Packed(c));
  }
  // BMP rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are
  // stored as 16.
  row.resize((row.size() + 3) / 4 * 4, '\0');
  return row;
}

}  // namespace

// runLength needs a depth of 4 or 8, as the runs are made from indices that exist only for palette
// depths. Data and colour table are built first because the header holds their sizes.
std::string MakeBmp(const TRaster& pixels, int bits, bool runLength, bool topDown) {
  std::vector<TRgb> palette;
  std::vector<std::uint8_t> indices;
  if (bits <= 8) indices = Indices(pixels, palette);
  if (bits <= 8 && palette.size() > (1u << bits)) Fail("too many colours for the depth");
  std::string data;
  for (int i = 0; i < pixels.Height; ++i) {
    // BMP rows run from the bottom up unless the height in the header is negative, so this order
    // and the sign written below have to agree.
    const int y = topDown ? i : pixels.Height - 1 - i;
    data += runLength ? RunRow(indices.data() + static_cast<std::size_t>(y) * pixels.Width, pixels.Width, bits == 4)
                      : StoredRow(pixels, indices, y, bits);
  }
  // Zero, one is the end-of-bitmap code that closes run-length data.
  if (runLength) data += std::string("\0\1", 2);
  std::string colours;
  for (const TRgb c : palette)
    colours += std::string{static_cast<char>(c.B), static_cast<char>(c.G), static_cast<char>(c.R), 0};
  // File header, info header and colour table come before the pixels. A 2 x 2 picture of 24 bits
  // has its data at 54, two rows of 8 bytes, and a file size of 70.
  const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(colours.size());
  std::string out = "BM";
  Put32(out, offset + static_cast<std::uint32_t>(data.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(pixels.Width));
  Put32(out, static_cast<std::uint32_t>(topDown ? -pixels.Height : pixels.Height));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bits));
  // The compression field: 1 is RLE8, 2 is RLE4 and 0 is uncompressed.
  Put32(out, runLength ? (bits == 8 ? 1 : 2) : 0);
  Put32(out, static_cast<std::uint32_t>(data.size()));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, static_cast<std::uint32_t>(palette.size()));
  Put32(out, 0);
  return out + colours + data;
}

namespace {

// giflib's write callback, with the target string in UserData. It returns the full count, as
// giflib takes a smaller one for a failed write.
int WriteToString(GifFileType* gif, const GifByteType* bytes, int count) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
  return count;
}

// The four passes of an interlaced GIF. For a height of 10 the order is 0, 8, then 4, then 2, 6,
// then 1, 3, 5, 7, 9.
std::vector<int> InterlacedRows(int height) {
  std::vector<int> rows;
  static constexpr int Starts[] = {0, 4, 2, 1}, Steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = Starts[pass]; y < height; y += Steps[pass]) rows.push_back(y);
  return rows;
}

// Writes one frame with its own palette. A transparent colour has to occur in the frame, because
// its index is looked up in that palette.
void PutFrame(GifFileType* gif, const TRaster& frame, bool interlaced, const TRgb* transparent) {
  std::vector<TRgb> palette;
  std::vector<std::uint8_t> indices = Indices(frame, palette);
  // A GIF colour map holds a power of two entries, at least two. Three colours give 2 bits and
  // four entries, the last one left black.
  int bits = 1;
  while ((1 << bits) < static_cast<int>(palette.size())) ++bits;
  std::vector<GifColorType> colours(static_cast<std::size_t>(1) << bits);
  for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].R, palette[i].G, palette[i].B};
  ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
  if (transparent) {
    const auto it = std::find(palette.begin(), palette.end(), *transparent);
    // Flag 1 turns transparency on, the two zeros are the delay, and the last byte is the
    // transparent index. The extension applies to the image that follows, so it is written before
    // the image descriptor.
    const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(it - palette.begin())};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  // A local colour map on every frame.
  if (EGifPutImageDesc(gif, 0, 0, frame.Width, frame.Height, interlaced, map) == GIF_ERROR) Fail("GIF frame");
  GifFreeMapObject(map);
  std::vector<int> order;
  if (interlaced) order = InterlacedRows(frame.Height);
  for (int i = 0; i < frame.Height; ++i) {
    // giflib stores lines in the order they are handed over, so the interlaced flag alone would
    // give a scrambled picture.
    const int y = interlaced ? order[static_cast<std::size_t>(i)] : i;
    EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * frame.Width, frame.Width);
  }
}

}  // namespace

// Needs at least one frame, whose size becomes the screen size. Only the first frame gets the
// transparent colour.
std::string MakeGif(const std::vector<TRaster>& frames, bool interlaced, const TRgb* transparent) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToString, &error);
  // Chooses GIF89a, the version that has the transparency extension. It has to come before the
  // screen descriptor, which writes the file's signature.
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, frames[0].Width, frames[0].Height, 8, 0, nullptr) == GIF_ERROR) Fail("GIF screen");
  for (std::size_t i = 0; i < frames.size(); ++i) PutFrame(gif, frames[i], interlaced, i == 0 ? transparent : nullptr);
  // Closing writes the trailer, so the string is a whole GIF only after this call.
  EGifCloseFile(gif, &error);
  return out;
}

namespace {
void PngToString(png_structp png, png_bytep data, png_size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}
// A string needs no flushing, but with a null function libpng would use its default, which takes
// the pointer for a FILE.
void PngFlush(png_structp) {}
}  // namespace

// The depth is 8 or 16, and a palette forces 8. The alpha list holds one value per pixel, row by
// row; it counts only for the RGB form, as grey and palette pictures keep a single channel.
std::string MakePng(const TRaster& pixels, int depth, const std::vector<std::uint8_t>& alpha, TPngColour colour) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngToString, PngFlush);
  const bool withAlpha = !alpha.empty();
  std::vector<TRgb> palette;
  std::vector<std::uint8_t> indices;
  int type = withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, channels = withAlpha ? 4 : 3;
  if (colour == TPngColour::Grey) type = PNG_COLOR_TYPE_GRAY, channels = 1;
  if (colour == TPngColour::Palette) {
    indices = Indices(pixels, palette);
    std::vector<png_color> entries;
    for (const TRgb c : palette) entries.push_back({c.R, c.G, c.B});
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    type = PNG_COLOR_TYPE_PALETTE, channels = 1, depth = 8;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.Width), static_cast<png_uint_32>(pixels.Height), depth, type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int bytes = depth / 8;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(pixels.Width * channels * bytes));
  for (int y = 0; y < pixels.Height; ++y) {
    for (int x = 0; x < pixels.Width; ++x) {
      const TRgb c = PixelAt(pixels, x, y);
      const std::size_t at = static_cast<std::size_t>(y) * pixels.Width + x;
      std::uint8_t samples[4] = {c.R, c.G, c.B, withAlpha ? alpha[at] : std::uint8_t{0}};
      if (colour == TPngColour::Palette) samples[0] = indices[at];
      // At 16 bits the sample is written twice, which scales it exactly: 0x80 becomes 0x8080 and
      // 255 becomes 65535. It also makes the byte order irrelevant. Sample 1 of pixel 2 in RGB
      // lands at (2 * 3 + 1) * 2 = 14 and 15.
      for (int s = 0; s < channels; ++s)
        for (int b = 0; b < bytes; ++b) row[static_cast<std::size_t>((x * channels + s) * bytes + b)] = samples[s];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {

// The value is copied as it is, so it must already be in the byte order of the data, and bytes
// must match the format and component count.
ExifEntry* AddEntry(ExifData* data, ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned components, const void* value,
                    std::size_t bytes) {
  ExifEntry* entry = exif_entry_new();
  entry->tag = tag;
  entry->format = format;
  entry->components = components;
  entry->size = static_cast<unsigned>(bytes);
  // libexif frees this block with the entry, so it has to come from malloc.
  entry->data = static_cast<unsigned char*>(std::malloc(bytes));
  std::memcpy(entry->data, value, bytes);
  exif_content_add_entry(data->ifd[ifd], entry);
  // The directory holds its own reference by now. The returned pointer therefore stays valid only
  // as long as the EXIF data does.
  exif_entry_unref(entry);
  return entry;
}

// EXIF text counts its closing zero: "Ada" has 4 components.
void AddText(ExifData* data, ExifIfd ifd, ExifTag tag, const std::string& text) {
  AddEntry(data, ifd, tag, EXIF_FORMAT_ASCII, static_cast<unsigned>(text.size() + 1), text.c_str(), text.size() + 1);
}

void AddRationals(ExifData* data, ExifIfd ifd, ExifTag tag, std::initializer_list<ExifRational> values) {
  // A rational is two 32-bit numbers, 8 bytes, so a latitude of degrees, minutes and seconds takes
  // 24.
  std::vector<unsigned char> bytes(values.size() * 8);
  std::size_t i = 0;
  for (const ExifRational value : values) exif_set_rational(bytes.data() + 8 * i++, EXIF_BYTE_ORDER_INTEL, value);
  AddEntry(data, ifd, tag, EXIF_FORMAT_RATIONAL, static_cast<unsigned>(values.size()), bytes.data(), bytes.size());
}

}  // namespace

// Camera, date and exposure entries are put in for every call; withPrivate adds serial number,
// owner, maker note, position and a thumbnail, so a test can tell what is kept from what is
// removed.
std::vector<std::uint8_t> MakeExif(int orientation, bool withPrivate) {
  ExifData* data = exif_data_new();
  exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  // Set before any entry is added, because the values below are encoded in this order by hand.
  exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
  unsigned char value[2];
  exif_set_short(value, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
  AddEntry(data, EXIF_IFD_0, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, 1, value, 2);
  AddText(data, EXIF_IFD_0, EXIF_TAG_MAKE, "Orvanne");
  AddText(data, EXIF_IFD_0, EXIF_TAG_MODEL, "Lumen 7");
  AddText(data, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:05:17 10:11:12");
  AddRationals(data, EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, {{1, 250}});
  if (withPrivate) {
    AddText(data, EXIF_IFD_EXIF, EXIF_TAG_BODY_SERIAL_NUMBER, "SN-4711");
    AddText(data, EXIF_IFD_EXIF, EXIF_TAG_CAMERA_OWNER_NAME, "Ada");
    const char note[] = "maker's private bytes";
    AddEntry(data, EXIF_IFD_EXIF, EXIF_TAG_MAKER_NOTE, EXIF_FORMAT_UNDEFINED, sizeof note, note, sizeof note);
    AddText(data, EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF), "N");
    AddRationals(data, EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE), {{48, 1}, {8, 1}, {0, 1}});
    // Encoded once and kept for later calls. The EXIF data gets a malloc copy, as it frees its
    // thumbnail itself when it is released.
    static const std::string thumbnail = MakeJpeg(Quadrants(16, 16, Red, Red, Red, Red));
    data->data = static_cast<unsigned char*>(std::malloc(thumbnail.size()));
    std::memcpy(data->data, thumbnail.data(), thumbnail.size());
    data->size = static_cast<unsigned>(thumbnail.size());
  }
  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  // The result is a separate buffer that the caller frees, so the data can be released before it
  // is checked. It starts with the "Exif" header that an APP1 segment needs.
  exif_data_save_data(data, &bytes, &size);
  exif_data_unref(data);
  if (!bytes) Fail("EXIF");
  std::vector<std::uint8_t> payload(bytes, bytes + size);
  std::free(bytes);
  return payload;
}

TMarker IccMarker() {
  // The name with its zero, then chunk number 1 of 1. The text that follows only stands in for a
  // profile's bytes, so this suits tests that compare the marker and not its colours.
  std::string data("ICC_PROFILE\0\1\1", 14);
  data += "a small colour profile";
  return {App2, std::vector<std::uint8_t>(data.begin(), data.end())};
}

TMarker XmpMarker() {
  // XMP shares the APP1 code with EXIF, and this header of 28 characters and a zero tells them
  // apart.
  std::string data("http://ns.adobe.com/xap/1.0/\0", 29);
  data += "<x:xmpmeta><exif:GPSLatitude>48,8N</exif:GPSLatitude></x:xmpmeta>";
  return {App1, std::vector<std::uint8_t>(data.begin(), data.end())};
}

TReadBack ReadBackJpeg(const std::string& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // Markers are kept only if asked for before the header is read. The limit of 0xFFFF is more than
  // a segment can hold, so none is cut short.
  for (int n = 0; n < 16; ++n) jpeg_save_markers(&info, JPEG_APP0 + n, 0xFFFF);
  jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) Fail("not a JPEG");
  TReadBack back;
  // True for a progressive file, and also for a sequential one whose components come in separate
  // scans.
  back.Progressive = jpeg_has_multiple_scans(&info);
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
    back.Markers.push_back({m->marker, std::vector<std::uint8_t>(m->data, m->data + m->data_length)});
  // The output size and channel count are set by this call, so the raster can be made only after
  // it. A grey file gives one channel, which PixelAt understands.
  jpeg_start_decompress(&info);
  back.Pixels =
      TRaster(static_cast<int>(info.output_width), static_cast<int>(info.output_height), info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = back.Pixels.Row(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return back;
}

namespace {

// Length and checksum are written high byte first. The length counts only the data, while the CRC
// covers the type as well: an empty IEND has length 0 and takes 12 bytes in all.
void AddChunk(std::string& png, const char* type, const std::string& data) {
  const auto put32 = [&](std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(value >> shift & 0xFF);
  };
  put32(static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  put32(static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

// An interlaced RGBA PNG of side x side whose image data is its first rows:
// enough for a reader that refuses it before it reads the pixels.
std::string RgbaPngHeader(int side, bool interlaced) {
  std::string png = "\x89PNG\r\n\x1A\n";
  std::string header;
  for (const std::uint32_t value : {static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side)})
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(value >> shift & 0xFF);
  header += std::string("\x08\x06\x00\x00", 4);  // 8 bits, RGBA, deflate, no filter
  header += interlaced ? '\x01' : '\x00';        // Adam7 or none
  AddChunk(png, "IHDR", header);
  // The image data is 4096 zero bytes whatever the side, so the file stays tiny however large a
  // picture its header declares.
  const std::string rows(4096, '\0');
  std::string packed(compressBound(static_cast<uLong>(rows.size())), '\0');
  // Holds the room available on the way in and the bytes used on the way out, hence the cut to
  // packedSize below.
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
           static_cast<uLong>(rows.size()));
  AddChunk(png, "IDAT", packed.substr(0, packedSize));
  AddChunk(png, "IEND", "");
  return png;
}
