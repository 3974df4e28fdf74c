/*
 * Chooses a picture class by file extension, loads through it and swaps the result in, notifying
 * the owner after each replacement.
 */
#include "toolkit/graphics/Picture.h"

#include "base/Exceptions.h"
#include "toolkit/graphics/GraphicsTexts.h"

std::string PictureFileExtension(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t slash = fileName.rfind('/');
  // A dot before the last slash belongs to a directory, so "/a.b/photo" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(fileName.substr(dot + 1));
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  // The copy is complete before the old picture is released, so passing the current graphic itself
  // works.
  FGraphic = graphic ? graphic->Clone() : nullptr;
  Changed();
}

void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string extension = LowerCaseAscii(PictureFileExtension(fileName));
  const TGraphicClass graphicClass = FileFormats().FindClass(extension);
  if (!graphicClass) throw EInvalidGraphic(Format(MessageTexts::SUnknownExtension, {extension}));
  // Loading goes into a separate object, so an exception skips both the replacement and the
  // notification.
  std::unique_ptr<TGraphic> graphic = graphicClass();
  graphic->LoadFromFile(fileName);
  FGraphic = std::move(graphic);
  Changed();
}

void TPicture::RegisterFileFormat(std::string_view extension, std::string_view description,
                                  TGraphicClass graphicClass) {
  FileFormats().Add(extension, description, graphicClass);
}

void TPicture::Changed() {
  if (FOnChange) FOnChange();
}
