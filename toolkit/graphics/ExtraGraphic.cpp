/*
 * Lets the optional picture library decode the file and keeps the image it returns. The file
 * itself is checked first, so one that cannot be opened raises EFOpenError and not the library's
 * error.
 */
#include "toolkit/graphics/ExtraGraphic.h"

#include <QFile>
#include <QFileInfo>

#include "base/Exceptions.h"
#include "base/MessageTexts.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/NViewLibrary.h"

std::unique_ptr<TGraphic> TExtraGraphic::NewInstance() { return std::make_unique<TExtraGraphic>(); }

void TExtraGraphic::LoadFromFile(const std::string& fileName) {
  const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(fileName)));
  if (!file.isFile() || !file.isReadable()) throw EFOpenError(Format(MessageTexts::SFOpenError, {fileName}));
  const TNViewLibrary* library = TNViewLibrary::Active();
  // Without an active library the image stays null and ends in the same error as an unreadable
  // picture.
  QImage image = library ? library->Load(fileName) : QImage();
  if (image.isNull()) throw EInvalidGraphic(Format(MessageTexts::SExtraGraphicLoadError, {fileName}));
  SetImage(std::move(image));
}

std::unique_ptr<TGraphic> TExtraGraphic::Clone() const { return std::make_unique<TExtraGraphic>(*this); }
