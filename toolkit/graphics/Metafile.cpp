/*
 * Inspects the leading bytes of a file solely to choose which error to raise, so loading never
 * succeeds. The object therefore holds no picture data: a clone is just a new object, and drawing
 * gets a null image.
 */
#include "toolkit/graphics/Metafile.h"

#include "base/Exceptions.h"
#include "toolkit/graphics/ByteReader.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"

namespace {

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t EmfHeaderRecord = 1;
constexpr std::uint32_t EmfSignature = 0x464D4520;  // " EMF"
constexpr std::int64_t PlaceableHeaderBytes = 22;

bool IsWindowsMetafile(const QByteArray& data) {
  TByteReader in(data);
  // The placeable header is optional: with its key present the standard header starts after 22
  // bytes, otherwise at the first byte.
  if (in.U32LE() != PlaceableKey)
    in.Seek(0);
  else
    in.Seek(PlaceableHeaderBytes);
  const int type = in.U16LE();
  const int headerWords = in.U16LE();
  const int version = in.U16LE();
  return in.Ok() && (type == 1 || type == 2) && headerWords == 9 && (version == 0x100 || version == 0x300);
}

bool IsEnhancedMetafile(const QByteArray& data) {
  TByteReader in(data);
  const std::uint32_t type = in.U32LE();
  in.Seek(40);
  const std::uint32_t signature = in.U32LE();
  return in.Ok() && type == EmfHeaderRecord && signature == EmfSignature;
}

}  // namespace

std::unique_ptr<TGraphic> TMetafile::NewInstance() { return std::make_unique<TMetafile>(); }

void TMetafile::LoadFromFile(const std::string& fileName) {
  const QByteArray data = ReadPictureFile(fileName);
  // The two tests cannot both match: an enhanced file starts with the 32-bit value 1, while a
  // standard header of type 1 with 9 words reads as 0x00090001.
  if (IsEnhancedMetafile(data)) throw EInvalidGraphic(Format(MessageTexts::SUnsupportedFormat, {"Enhanced metafile"}));
  if (IsWindowsMetafile(data)) throw EInvalidGraphic(Format(MessageTexts::SUnsupportedFormat, {"Windows metafile"}));
  throw EInvalidGraphic(std::string(MessageTexts::SInvalidMetafile));
}

std::unique_ptr<TGraphic> TMetafile::Clone() const { return std::make_unique<TMetafile>(); }

QImage TMetafile::ImageForSize(int, int) const { return {}; }
