#include "toolkit/graphics/PictureFile.h"

#include <QFile>
#include <QFileInfo>

#include "base/Exceptions.h"
#include "base/MessageTexts.h"
#include "toolkit/graphics/GraphicsTexts.h"

QByteArray ReadPictureFile(const std::string& fileName) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(fileName));
  QFile file(name);
  // Only regular files: opening a named pipe or a device could block forever.
  if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly))
    throw EFOpenError(Format(MessageTexts::SFOpenError, {fileName}));
  const qint64 size = file.size();
  if (size > MaxPictureFileBytes)
    throw EInvalidGraphic(Format(MessageTexts::SPictureFileTooLarge, {std::to_string(size)}));
  QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) throw EReadError(std::string(MessageTexts::SReadError));
  return data;
}

// Headers may announce sides of up to 2^32 - 1, whose product does not fit
// in 64 bits; dividing keeps the comparison exact.
void CheckPictureSize(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || width <= MaxPicturePixels / height) return;
  throw EInvalidGraphic(Format(MessageTexts::SPictureTooLarge, {std::to_string(width), std::to_string(height)}));
}
