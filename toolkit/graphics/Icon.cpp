/*
 * Loads every image of an icon file and picks one of them for a given box. Loading reads the whole
 * file, checks the directory and each image's own header, and only then lets Qt decode, so
 * oversized or truncated images are refused before pixels are allocated. The decoded images are
 * kept in ascending order of area, and the size and selection methods depend on that order.
 */
#include "toolkit/graphics/Icon.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "base/Exceptions.h"
#include "toolkit/graphics/ByteReader.h"
#include "toolkit/graphics/DibHeader.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"

namespace {

constexpr std::int64_t DirectoryBytes = 6;
constexpr std::int64_t EntryBytes = 16;

[[noreturn]] void RaiseInvalidIcon() { throw EInvalidGraphic(std::string(MessageTexts::SInvalidIcon)); }

bool IsPng(const QByteArray& data, std::int64_t offset) {
  return data.mid(offset, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

// A PNG image inside an icon: its IHDR gives the size.
void CheckPngImage(const QByteArray& data, std::int64_t offset, std::int64_t size) {
  // Skips the 8-byte signature and the chunk's length and type, 4 bytes each, to reach the
  // big-endian width and height.
  TByteReader in(data, offset + 16);
  const std::int64_t width = in.U32BE();
  const std::int64_t height = in.U32BE();
  // 33 bytes are the signature plus a complete IHDR chunk: 8 + 4 + 4 + 13 + 4.
  if (!in.Ok() || size < 33 || width == 0 || height == 0) RaiseInvalidIcon();
  CheckPictureSize(width, height);
}

// A bitmap inside an icon: an info header whose height counts the colour rows
// and the transparency mask rows, the colour table, the colour rows and a
// one-bit mask.
void CheckDibImage(const QByteArray& data, std::int64_t offset, std::int64_t size) {
  const std::optional<TDibHeader> header = ReadDibHeader(data, offset, 2);
  if (!header || header->Compression != DibCompression::RGB) RaiseInvalidIcon();
  CheckPictureSize(header->Width, header->Height);
  const std::int64_t pixels = offset + header->HeaderSize + header->ColorTableBytes;
  const std::int64_t colorRows = DibRowBytes(header->Width, header->BitCount) * header->Height;
  const std::int64_t maskRows = DibRowBytes(header->Width, 1) * header->Height;
  // For 32 x 32 pixels at 4 bits, a 40-byte header and a 64-byte colour table, the colour rows
  // take 512 bytes and the mask 128, so the entry must hold at least 744.
  if (pixels + colorRows + maskRows > offset + size) RaiseInvalidIcon();
}

void CheckIconFile(const QByteArray& data) {
  TByteReader in(data);
  const int reserved = in.U16LE();
  const int type = in.U16LE();
  const int count = in.U16LE();
  if (!in.Ok() || reserved != 0 || type != 1 || count == 0) RaiseInvalidIcon();
  const std::int64_t imagesStart = DirectoryBytes + EntryBytes * count;
  for (int i = 0; i < count; ++i) {
    // Passes over the entry's first 8 bytes, since dimensions are checked from the image data
    // itself.
    in.Seek(DirectoryBytes + EntryBytes * i + 8);
    const std::int64_t size = in.U32LE();
    const std::int64_t offset = in.U32LE();
    // With three entries the directory ends at 6 + 48 = 54, so a smaller offset would point into
    // it. Both fields are widened to 64 bits, so their sum cannot wrap.
    if (!in.Ok() || size == 0 || offset < imagesStart || offset + size > data.size()) RaiseInvalidIcon();
    if (IsPng(data, offset))
      CheckPngImage(data, offset, size);
    else
      CheckDibImage(data, offset, size);
  }
}

std::vector<QImage> ReadIconImages(const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  std::vector<QImage> images;
  // One read is tried even when the reader reports no images; a null result then raises, so the
  // returned list is never empty.
  const int count = std::max(reader.imageCount(), 1);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) RaiseInvalidIcon();
    QImage image = reader.read();
    if (image.isNull()) RaiseInvalidIcon();
    images.push_back(std::move(image));
  }
  // Area is computed in 64 bits, and images of equal area stay in file order.
  std::stable_sort(images.begin(), images.end(), [](const QImage& a, const QImage& b) {
    return std::int64_t{a.width()} * a.height() < std::int64_t{b.width()} * b.height();
  });
  return images;
}

}  // namespace

std::unique_ptr<TGraphic> TIcon::NewInstance() { return std::make_unique<TIcon>(); }

int TIcon::Width() const { return FImages.empty() ? 0 : FImages.back().width(); }

int TIcon::Height() const { return FImages.empty() ? 0 : FImages.back().height(); }

void TIcon::LoadFromFile(const std::string& fileName) {
  const QByteArray data = ReadPictureFile(fileName);
  CheckIconFile(data);
  // Assigned last, so a failed check or decode leaves the earlier images in place.
  FImages = ReadIconImages(data);
}

std::unique_ptr<TGraphic> TIcon::Clone() const { return std::make_unique<TIcon>(*this); }

QImage TIcon::ImageForSize(int width, int height) const {
  // With images of 16, 32 and 48 pixels square, a 20 x 20 box gets the 32 and a 64 x 64 box falls
  // back to the 48.
  for (const QImage& image : FImages)
    if (image.width() >= width && image.height() >= height) return image;
  return FImages.empty() ? QImage() : FImages.back();
}
