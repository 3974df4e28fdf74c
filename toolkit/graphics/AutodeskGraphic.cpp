/*
 * Decodes a cel or picture file into an indexed QImage that keeps the file's palette. LoadFromFile
 * reads the whole file, checks the header fields and then the length the dimensions call for, and
 * only then allocates the image and copies palette and rows. SetImage comes last, so a file
 * refused on the way leaves the picture held before in place.
 */
#include "toolkit/graphics/AutodeskGraphic.h"

#include <QList>

#include "base/Exceptions.h"
#include "toolkit/graphics/ByteReader.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"

namespace {

constexpr int Magic = 0x9119;
constexpr std::int64_t HeaderBytes = 32;
constexpr std::int64_t PaletteBytes = 768;
constexpr int BitsPerPixel = 8;
constexpr int Uncompressed = 0;

[[noreturn]] void RaiseInvalidAutodesk() { throw EInvalidGraphic(std::string(MessageTexts::SInvalidAutodeskImage)); }

// Levels are 0 to 63; a palette with larger values was written with 8-bit
// levels and is taken as it is.
QList<QRgb> ReadPalette(const QByteArray& data) {
  const auto* levels = reinterpret_cast<const std::uint8_t*>(data.constData()) + HeaderBytes;
  bool sixBit = true;
  // A single level above 63 switches the whole palette to 8-bit levels.
  for (std::int64_t i = 0; i < PaletteBytes; ++i) sixBit = sixBit && levels[i] <= 63;
  // Six-bit levels are stretched to the full range: 63 becomes 255 and 32 becomes 129.
  auto level = [&](std::int64_t i) { return sixBit ? levels[i] * 255 / 63 : int{levels[i]}; };
  QList<QRgb> palette;
  for (std::int64_t i = 0; i < PaletteBytes; i += 3) palette.append(qRgb(level(i), level(i + 1), level(i + 2)));
  return palette;
}

}  // namespace

std::unique_ptr<TGraphic> TAutodeskGraphic::NewInstance() { return std::make_unique<TAutodeskGraphic>(); }

void TAutodeskGraphic::LoadFromFile(const std::string& fileName) {
  const QByteArray data = ReadPictureFile(fileName);
  TByteReader in(data);
  const int magic = in.U16LE();
  const int width = in.U16LE();
  const int height = in.U16LE();
  in.Skip(4);  // position on the screen
  const int bits = in.U8();
  const int compression = in.U8();
  if (!in.Ok() || magic != Magic || width == 0 || height == 0 || bits != BitsPerPixel || compression != Uncompressed)
    RaiseInvalidAutodesk();
  CheckPictureSize(width, height);
  const std::int64_t pixelsStart = HeaderBytes + PaletteBytes;
  // A 320 x 200 picture needs 32 + 768 + 64000 = 64800 bytes; more is accepted and ignored.
  // Passing this check also means the palette is complete, which ReadPalette does not test itself.
  if (data.size() - pixelsStart < std::int64_t{width} * height) RaiseInvalidAutodesk();

  QImage image(width, height, QImage::Format_Indexed8);
  if (image.isNull()) RaiseInvalidAutodesk();
  image.setColorTable(ReadPalette(data));
  // Copied row by row because QImage pads its scan lines to four bytes while the file's rows are
  // packed: a width of 321 takes 324 bytes in the image.
  for (int y = 0; y < height; ++y)
    std::copy_n(data.constData() + pixelsStart + std::int64_t{y} * width, width, image.scanLine(y));
  SetImage(std::move(image));
}

std::unique_ptr<TGraphic> TAutodeskGraphic::Clone() const { return std::make_unique<TAutodeskGraphic>(*this); }
