/*
 * Finds the orientation in a photo's EXIF block and turns the decoded picture by it.
 * ReadExifOrientation walks the first TIFF directory through a reader that follows the block's
 * byte order, and falls back to 1 as soon as something does not fit. ApplyOrientation looks the
 * number up in a table of mirror and turn steps.
 */
#include "toolkit/graphics/ExifOrientation.h"

#include <QTransform>
#include <cstring>

namespace {

constexpr std::size_t ExifHeaderBytes = 6;
constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;

class TTiffReader {
public:
  TTiffReader(const std::uint8_t* data, std::size_t size, bool bigEndian)
      : FData(data), FSize(size), FBigEndian(bigEndian) {}

  // Compares by subtraction, since offset + count could wrap around. U16 and U32 do no checking,
  // so a caller must have established the range first.
  bool Has(std::size_t offset, std::size_t count) const { return offset <= FSize && count <= FSize - offset; }
  std::uint16_t U16(std::size_t offset) const {
    const unsigned a = FData[offset], b = FData[offset + 1];
    return static_cast<std::uint16_t>(FBigEndian ? a << 8 | b : b << 8 | a);
  }
  std::uint32_t U32(std::size_t offset) const {
    const std::uint32_t high = U16(offset), low = U16(offset + 2);
    return FBigEndian ? high << 16 | low : low << 16 | high;
  }

private:
  const std::uint8_t* FData;
  std::size_t FSize;
  bool FBigEndian;
};

}  // namespace

int ReadExifOrientation(const std::uint8_t* payload, std::size_t size) {
  // The 8 bytes are the TIFF header: byte order, the number 42 and the directory's offset. The
  // fixed reads below need no further check.
  if (size < ExifHeaderBytes + 8 || std::memcmp(payload, "Exif\0\0", ExifHeaderBytes) != 0) return 1;
  const std::uint8_t* tiff = payload + ExifHeaderBytes;
  const std::size_t tiffSize = size - ExifHeaderBytes;
  const bool bigEndian = tiff[0] == 'M' && tiff[1] == 'M';
  if (!bigEndian && !(tiff[0] == 'I' && tiff[1] == 'I')) return 1;
  const TTiffReader in(tiff, tiffSize, bigEndian);
  if (in.U16(2) != 42) return 1;
  const std::size_t directory = in.U32(4);
  if (!in.Has(directory, 2)) return 1;
  const std::size_t entries = in.U16(directory);
  for (std::size_t i = 0; i < entries; ++i) {
    // The entries of 12 bytes follow a two-byte count: a directory at 8 has its entries at 10, 22,
    // 34 and so on.
    const std::size_t entry = directory + 2 + 12 * i;
    if (!in.Has(entry, 12)) return 1;
    if (in.U16(entry) != OrientationTag) continue;
    if (in.U16(entry + 2) != ShortType || in.U32(entry + 4) != 1) return 1;
    // A single short value is stored in the first two bytes of the entry's value field in both
    // byte orders.
    const int orientation = in.U16(entry + 8);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
  }
  return 1;
}

QImage ApplyOrientation(const QImage& stored, int orientation) {
  // Orientation -> mirror the stored picture left-right first, then turn it
  // clockwise by the angle.
  struct TStep {
    bool Mirror;
    int Degrees;
  };
  // Indexed by the orientation itself; entry 0 is only a filler.
  static constexpr TStep Steps[9] = {
      {false, 0}, {false, 0}, {true, 0}, {false, 180}, {true, 180}, {true, 270}, {false, 90}, {true, 90}, {false, 270},
  };
  if (orientation < 2 || orientation > 8) return stored;
  const TStep step = Steps[orientation];
  // The mirroring has to come before the turn: orientation 5, mirrored and then turned by 270
  // degrees, swaps rows and columns, while the reverse order would give orientation 7.
  QImage image = step.Mirror ? stored.mirrored(true, false) : stored;
  if (step.Degrees != 0) image = image.transformed(QTransform().rotate(step.Degrees));
  return image;
}
