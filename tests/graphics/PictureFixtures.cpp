/*
 * Builds small picture files in memory, byte by byte or through Qt and giflib, and offers helpers
 * to store, damage and recognise them. The makers return a QByteArray that a test writes into a
 * TFixtureFolder and hands to a decoder by path. QuartersImage and QuarterNames form a pair: a
 * decoder that keeps the orientation of the first gives "RGBW" from the second. Multi-byte numbers
 * go through PutU16 and PutU32, whose byte order follows the format being written.
 */
#include "tests/graphics/PictureFixtures.h"

#include "tests/support/JpegFixture.h"

#include <gif_lib.h>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::string TFixtureFolder::Path(const std::string& name) const {
  return name.empty() ? FFolder.Path() : FFolder / name;
}

// Reads the file back and compares it, so that a failed or partial write stops the test here
// instead of looking like a decoder error.
std::string TFixtureFolder::Write(const std::string& name, const QByteArray& bytes) const {
  const std::string path = FFolder.Write(name, bytes.toStdString());
  if (TTempFolder::Read(path) != bytes.toStdString()) throw std::runtime_error("cannot write fixture " + path);
  return path;
}

// An empty file gives an empty array; only a file that cannot be opened throws.
QByteArray ReadBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path);
  return file.readAll();
}

// With an odd size the middle column and row belong to the right and bottom quarters: at width 5,
// columns 0 and 1 are left, 2 to 4 right.
QImage QuartersImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      image.setPixel(
          x, y,
          !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)) : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255)));
    }
  return image;
}

// Sampling at the centres keeps clear of the borders between quarters, where lossy coding and
// scaling mix colours. An 8 x 8 picture is read at columns and rows 2 and 6.
std::vector<QRgb> QuarterColours(const QImage& image) {
  const int w = image.width(), h = image.height();
  return {image.pixel(w / 4, h / 4), image.pixel(3 * w / 4, h / 4), image.pixel(w / 4, 3 * h / 4),
          image.pixel(3 * w / 4, 3 * h / 4)};
}

// Compares squared distances in red, green and blue, leaving alpha out. On a tie the earlier table
// entry wins, as only a smaller distance replaces the best.
char ColourName(QRgb colour) {
  struct TNamed {
    char Name;
    QRgb Colour;
  };
  static constexpr TNamed Colours[] = {
      {'R', 0xFFFF0000}, {'G', 0xFF00FF00}, {'B', 0xFF0000FF}, {'W', 0xFFFFFFFF}, {'K', 0xFF000000}};
  char best = '?';
  // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry always
  // replaces the '?'.
  int bestDistance = 1 << 30;
  for (const TNamed& named : Colours) {
    const int dr = qRed(colour) - qRed(named.Colour), dg = qGreen(colour) - qGreen(named.Colour),
              db = qBlue(colour) - qBlue(named.Colour);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) best = named.Name, bestDistance = distance;
  }
  return best;
}

std::string QuarterNames(const QImage& image) {
  std::string names;
  for (const QRgb colour : QuarterColours(image)) names += ColourName(colour);
  return names;
}

namespace {

QByteArray Encode(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, quality)) throw std::runtime_error(std::string("cannot encode ") + format);
  return bytes;
}

// Writes the low 16 bits and drops the rest: 0x0112 becomes 12 01, or 01 12 when bigEndian is set.
void PutU16(QByteArray& out, unsigned value, bool bigEndian = false) {
  const char a = static_cast<char>(value & 0xFF), b = static_cast<char>(value >> 8 & 0xFF);
  bigEndian ? (out += b, out += a) : (out += a, out += b);
}

void PutU32(QByteArray& out, std::uint32_t value, bool bigEndian = false) {
  if (bigEndian) {
    PutU16(out, value >> 16, true);
    PutU16(out, value & 0xFFFF, true);
  } else {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
  }
}

// The output callback for giflib: UserData is the array given to EGifOpen. giflib takes a count
// other than the one requested as a failed write, so the full count is returned.
extern "C" int WriteToArray(GifFileType* gif, const GifByteType* bytes, int count) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
  return count;
}

// The order in which a GIF stores interlaced rows, in four passes. Height 10 gives 0 8, 4, 2 6, 1
// 3 5 7 9.
std::vector<int> InterlacedRows(int height) {
  std::vector<int> rows;
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
  return rows;
}

// A bitmap as an icon holds it: a 40-byte header without a file header, 32-bit rows from the
// bottom up, then the mask. Little-endian ARGB values come out in the byte order blue, green, red,
// alpha.
QByteArray IconDib(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  QByteArray dib;
  PutU32(dib, 40);
  PutU32(dib, image.width());
  // An icon's bitmap header counts the colour rows and the mask rows together, hence twice the
  // height.
  PutU32(dib, 2 * image.height());
  PutU16(dib, 1);
  PutU16(dib, 32);
  for (int i = 0; i < 6; ++i) PutU32(dib, 0);
  for (int y = image.height() - 1; y >= 0; --y)
    for (int x = 0; x < image.width(); ++x) PutU32(dib, image.pixel(x, y));
  // One mask bit per pixel, each row padded to 32 bits: 33 pixels take 8 bytes. The mask stays
  // zero, so it hides no pixel.
  const int maskRow = (image.width() + 31) / 32 * 4;
  dib.append(QByteArray(maskRow * image.height(), '\0'));
  return dib;
}

}  // namespace

QByteArray BmpBytes(const QImage& image) { return Encode(image, "BMP"); }

QByteArray JpegBytes(const QImage& image, int quality) { return Encode(image, "JPEG", quality); }

QByteArray ProgressiveJpegBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // QImage::save has no setting for progressive scans, so the writer is used directly.
  QImageWriter writer(&buffer, "JPEG");
  writer.setProgressiveScanWrite(true);
  writer.setQuality(95);
  if (!writer.write(image)) throw std::runtime_error("cannot encode a progressive JPEG");
  return bytes;
}

QByteArray AdobeCmykJpegBytes(const QImage& image) {
  TJpegFixture fixture;
  fixture.Width = image.width();
  fixture.Height = image.height();
  fixture.Samples = TJpegSamples::Cmyk;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // Black is what the brightest channel lacks, and the inks cover the remainder. The pixel
      // 200, 100, 50 has k = 55 and inks 0, 127, 191, stored inverted as 255, 128, 64, 200.
      const int k = 255 - std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
      // Pure black has k = 255, which would divide by zero; it needs no coloured ink.
      const auto ink = [k](int level) { return k == 255 ? 0 : (255 - level - k) * 255 / (255 - k); };
      fixture.Pixels.insert(
          fixture.Pixels.end(),
          {static_cast<std::uint8_t>(255 - ink(qRed(pixel))), static_cast<std::uint8_t>(255 - ink(qGreen(pixel))),
           static_cast<std::uint8_t>(255 - ink(qBlue(pixel))), static_cast<std::uint8_t>(255 - k)});
    }
  return QByteArray::fromStdString(JpegFromSamples(fixture));
}

// Expects data that begins with the two-byte SOI marker, since the segment is inserted after
// exactly two bytes. bigEndian affects the TIFF part alone; JPEG segment lengths are big-endian in
// either case.
QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation, bool bigEndian) {
  QByteArray tiff = bigEndian ? QByteArray("MM") : QByteArray("II");
  PutU16(tiff, 42, bigEndian);
  PutU32(tiff, 8, bigEndian);
  PutU16(tiff, 2, bigEndian);  // two entries: a resolution tag first, then the orientation
  PutU16(tiff, 0x011A, bigEndian);
  PutU16(tiff, 5, bigEndian);
  PutU32(tiff, 1, bigEndian);
  // The resolution does not fit into its entry, so the entry holds an offset from the start of the
  // TIFF data: 8 for the header, 2 for the count, 24 for two entries and 4 for the next-directory
  // link make 38.
  PutU32(tiff, 38, bigEndian);
  PutU16(tiff, 0x0112, bigEndian);
  PutU16(tiff, 3, bigEndian);
  PutU32(tiff, 1, bigEndian);
  PutU16(tiff, orientation, bigEndian);
  // Fills up the four-byte value field, in which a 16-bit value stands first in both byte orders.
  PutU16(tiff, 0, bigEndian);
  PutU32(tiff, 0, bigEndian);
  PutU32(tiff, 72, bigEndian);
  PutU32(tiff, 1, bigEndian);
  // The explicit length keeps the two zero bytes, at which a plain string conversion would stop.
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment("\xFF\xE1", 2);
  // The length counts its own two bytes but not the marker: 52 bytes of payload give 54.
  PutU16(segment, static_cast<unsigned>(payload.size() + 2), true);
  return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// Each frame's Pixels must hold Width * Height indices from 0 to 3.
QByteArray GifBytes(int screenWidth, int screenHeight, const std::vector<TGifFrame>& frames, int transparent) {
  QByteArray bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToArray, &error);
  if (!gif) throw std::runtime_error("EGifOpen");
  EGifSetGifVersion(gif, true);
  const GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifPutScreenDesc(gif, screenWidth, screenHeight, 2, 0, map);
  for (const TGifFrame& frame : frames) {
    // A control extension applies to the next image only, so it is repeated before each frame.
    if (transparent >= 0) {
      GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
      GifByteType extension[4];
      EGifGCBToExtension(&control, extension);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    EGifPutImageDesc(gif, frame.Left, frame.Top, frame.Width, frame.Height, frame.Interlaced, nullptr);
    std::vector<int> rows;
    if (frame.Interlaced)
      rows = InterlacedRows(frame.Height);
    else
      for (int y = 0; y < frame.Height; ++y) rows.push_back(y);
    // Pixels lie from top to bottom, so an interlaced frame picks its rows in stored order. The
    // line is a copy because giflib wants a writable buffer.
    for (const int y : rows) {
      std::vector<GifPixelType> line(frame.Pixels.begin() + y * frame.Width,
                                     frame.Pixels.begin() + (y + 1) * frame.Width);
      EGifPutLine(gif, line.data(), frame.Width);
    }
  }
  // Closing writes the trailer, so the bytes are complete only from here on.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

QByteArray IconBytes(const std::vector<QImage>& images, bool png) {
  std::vector<QByteArray> datas;
  for (const QImage& image : images) datas.push_back(png ? Encode(image, "PNG") : IconDib(image));
  QByteArray out;
  PutU16(out, 0);
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(images.size()));
  // Image data begins after the 6-byte header and a 16-byte entry per image: at 38 for two images.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Sizes have one byte each; 256 becomes 0, which the icon format reads as 256.
    out += static_cast<char>(images[i].width() & 0xFF);
    out += static_cast<char>(images[i].height() & 0xFF);
    out += '\0';
    out += '\0';
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, static_cast<std::uint32_t>(datas[i].size()));
    PutU32(out, offset);
    offset += static_cast<std::uint32_t>(datas[i].size());
  }
  for (const QByteArray& data : datas) out += data;
  return out;
}

namespace {

// With one or two channels the first is grey and the second alpha; with three or four the order is
// red, green, blue, alpha.
int Channel(QRgb pixel, int channel, int channels) {
  if (channels <= 2) return channel == 0 ? qGray(pixel) : qAlpha(pixel);
  switch (channel) {
    case 0: return qRed(pixel);
    case 1: return qGreen(pixel);
    case 2: return qBlue(pixel);
    default: return qAlpha(pixel);
  }
}

// Repeats of two or more become runs, the rest literal packets.
QByteArray RunLengthRow(const std::vector<std::uint8_t>& row) {
  // Counts take seven bits, hence the limit of 127; the high bit marks a literal packet. The row 5
  // 5 5 7 8 becomes 03 05, 82 07 08, 00.
  QByteArray out;
  std::size_t i = 0;
  while (i < row.size()) {
    std::size_t run = 1;
    while (i + run < row.size() && row[i + run] == row[i] && run < 127) ++run;
    if (run >= 2) {
      out += static_cast<char>(run);
      out += static_cast<char>(row[i]);
      i += run;
      continue;
    }
    // The literal ends before the next equal pair, so that the pair can start a run.
    std::size_t literal = 1;
    while (i + literal < row.size() && literal < 127 &&
           !(i + literal + 1 < row.size() && row[i + literal] == row[i + literal + 1]))
      ++literal;
    out += static_cast<char>(0x80 | literal);
    for (std::size_t k = 0; k < literal; ++k) out += static_cast<char>(row[i + k]);
    i += literal;
  }
  // A zero count ends the row.
  out += '\0';
  return out;
}

}  // namespace

QByteArray SgiBytes(const QImage& source, int channels, bool runLength) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  QByteArray header;
  PutU16(header, 474, true);
  header += static_cast<char>(runLength ? 1 : 0);
  header += '\1';
  PutU16(header, channels == 1 ? 2 : 3, true);
  PutU16(header, static_cast<unsigned>(w), true);
  PutU16(header, static_cast<unsigned>(h), true);
  PutU16(header, static_cast<unsigned>(channels), true);
  PutU32(header, 0, true);
  PutU32(header, 255, true);
  header.append(QByteArray(512 - header.size(), '\0'));

  // SGI files keep whole channels one after another, each from the bottom row up.
  std::vector<QByteArray> rows;
  for (int c = 0; c < channels; ++c)
    for (int y = h - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row;
      for (int x = 0; x < w; ++x) row.push_back(static_cast<std::uint8_t>(Channel(image.pixel(x, y), c, channels)));
      rows.push_back(runLength ? RunLengthRow(row) : QByteArray(reinterpret_cast<const char*>(row.data()), w));
    }
  QByteArray out = header;
  if (!runLength) {
    for (const QByteArray& row : rows) out += row;
    return out;
  }
  // Run-length rows differ in size, so tables of starts and lengths, four bytes each per row,
  // precede the data. Six rows put the first one at 512 + 48 = 560.
  std::uint32_t offset = 512 + 8 * static_cast<std::uint32_t>(rows.size());
  QByteArray starts, lengths, data;
  for (const QByteArray& row : rows) {
    PutU32(starts, offset, true);
    PutU32(lengths, static_cast<std::uint32_t>(row.size()), true);
    offset += static_cast<std::uint32_t>(row.size());
    data += row;
  }
  return out + starts + lengths + data;
}

QByteArray CelBytes(int width, int height, const std::vector<QRgb>& palette, const std::vector<std::uint8_t>& pixels) {
  QByteArray out;
  PutU16(out, 0x9119);
  PutU16(out, static_cast<unsigned>(width));
  PutU16(out, static_cast<unsigned>(height));
  PutU16(out, 0);
  PutU16(out, 0);
  out += '\x08';
  out += '\0';
  PutU32(out, static_cast<std::uint32_t>(width * height));
  out.append(QByteArray(16, '\0'));
  // The palette always has 256 entries, missing ones black. Levels shrink from 0..255 to 0..63,
  // rounded down: 255 gives 63, 128 gives 31.
  for (int i = 0; i < 256; ++i) {
    const QRgb colour = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : 0;
    out += static_cast<char>(qRed(colour) * 63 / 255);
    out += static_cast<char>(qGreen(colour) * 63 / 255);
    out += static_cast<char>(qBlue(colour) * 63 / 255);
  }
  out.append(reinterpret_cast<const char*>(pixels.data()), static_cast<qsizetype>(pixels.size()));
  return out;
}

// Works on its own copy of the data; byte must lie within it, and bit runs from 0, the lowest, to
// 7.
QByteArray FlipBit(QByteArray data, int byte, int bit) {
  data[byte] = static_cast<char>(data[byte] ^ (1 << bit));
  return data;
}

// Rounds down: half of 101 bytes keeps 50.
QByteArray Truncated(const QByteArray& data, double keptFraction) {
  return data.left(static_cast<qsizetype>(data.size() * keptFraction));
}
