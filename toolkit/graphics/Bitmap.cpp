#include "toolkit/graphics/Bitmap.h"

#include "base/Exceptions.h"
#include "toolkit/graphics/ByteReader.h"
#include "toolkit/graphics/DibHeader.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"

namespace {

constexpr std::int64_t FileHeaderBytes = 14;

[[noreturn]] void RaiseInvalidBitmap() { throw EInvalidGraphic(std::string(MessageTexts::SInvalidBitmap)); }

// The file header ("BM", size, offset of the pixels) and the info header must
// describe pixel data that is really there before Qt's reader is trusted with
// the file.
void CheckBitmapFile(const QByteArray& data) {
  TByteReader in(data);
  const bool signature = in.U8() == 'B' && in.U8() == 'M';
  in.Skip(8);  // file size (often wrong in the wild), reserved
  const std::int64_t pixelOffset = in.U32LE();
  if (!in.Ok() || !signature) RaiseInvalidBitmap();
  const std::optional<TDibHeader> header = ReadDibHeader(data, FileHeaderBytes);
  if (!header) RaiseInvalidBitmap();
  CheckPictureSize(header->Width, header->Height);
  const std::int64_t tablesEnd = FileHeaderBytes + header->HeaderSize + header->ColorTableBytes;
  if (pixelOffset < tablesEnd || !DibPixelsComplete(data, pixelOffset, data.size(), *header)) RaiseInvalidBitmap();
}

}  // namespace

TBitmap::TBitmap(QImage image) : TRasterGraphic(std::move(image)) {}

std::unique_ptr<TGraphic> TBitmap::NewInstance() { return std::make_unique<TBitmap>(); }

void TBitmap::LoadFromFile(const std::string& fileName) {
  const QByteArray data = ReadPictureFile(fileName);
  CheckBitmapFile(data);
  QImage image = QImage::fromData(data, "BMP");
  if (image.isNull()) RaiseInvalidBitmap();
  SetImage(std::move(image));
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(Image()); }
