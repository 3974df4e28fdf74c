#include "toolkit/graphics/GIFImage.h"

#include <gif_lib.h>
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"

namespace {

constexpr int GraphicControlExtension = 0xF9;
constexpr int TransparentFlag = 0x01;
constexpr int NoTransparency = -1;

[[noreturn]] void RaiseInvalidGif() { throw EGIFError(std::string(MessageTexts::SGIFDecodeError)); }

void CheckVersion(const QByteArray& data) {
  if (!data.startsWith("GIF87a") && !data.startsWith("GIF89a")) throw EGIFError(std::string(MessageTexts::SGIFVersion));
}

struct TMemoryInput {
  const QByteArray* Data;
  qsizetype Position = 0;
};

extern "C" {
static int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* input = static_cast<TMemoryInput*>(gif->UserData);
  const qsizetype available = input->Data->size() - input->Position;
  const int taken = static_cast<int>(std::min<qsizetype>(count, available));
  std::memcpy(buffer, input->Data->constData() + input->Position, static_cast<std::size_t>(taken));
  input->Position += taken;
  return taken;
}
}  // extern "C"

class TGifFile {
public:
  explicit TGifFile(const QByteArray& data) : FInput{&data} {
    int error = 0;
    FGif = DGifOpen(&FInput, ReadFromMemory, &error);
    if (!FGif) RaiseInvalidGif();
  }
  ~TGifFile() {
    int error = 0;
    DGifCloseFile(FGif, &error);
  }
  TGifFile(const TGifFile&) = delete;
  TGifFile& operator=(const TGifFile&) = delete;
  GifFileType* operator->() const { return FGif; }
  GifFileType* Get() const { return FGif; }

private:
  TMemoryInput FInput;
  GifFileType* FGif;
};

// Reads the records up to the first image descriptor; a graphic control
// extension on the way gives the transparent colour.
int SkipToFirstImage(GifFileType* gif) {
  int transparent = NoTransparency;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) RaiseInvalidGif();
    if (record == IMAGE_DESC_RECORD_TYPE) return transparent;
    if (record != EXTENSION_RECORD_TYPE) RaiseInvalidGif();  // the file ends without an image
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) RaiseInvalidGif();
    if (code == GraphicControlExtension && block && block[0] >= 4)
      transparent = (block[1] & TransparentFlag) ? block[4] : NoTransparency;
    while (block)
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) RaiseInvalidGif();
  }
}

// The rows of an interlaced image arrive in four passes.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  static constexpr int Starts[] = {0, 4, 2, 1};
  static constexpr int Steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = Starts[pass]; y < height; y += Steps[pass]) rows.push_back(y);
  return rows;
}

std::vector<QRgb> Palette(const ColorMapObject* map, int transparent) {
  std::vector<QRgb> palette(256, qRgb(0, 0, 0));
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
    palette[static_cast<std::size_t>(i)] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
  if (transparent != NoTransparency) palette[static_cast<std::size_t>(transparent)] = qRgba(0, 0, 0, 0);
  return palette;
}

QImage ReadFirstImage(GifFileType* gif) {
  const int transparent = SkipToFirstImage(gif);
  if (DGifGetImageDesc(gif) == GIF_ERROR) RaiseInvalidGif();
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0 || !map) RaiseInvalidGif();
  const int width = std::max(gif->SWidth, frame.Left + frame.Width);
  const int height = std::max(gif->SHeight, frame.Top + frame.Height);
  CheckPictureSize(width, height);

  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) RaiseInvalidGif();
  image.fill(Qt::transparent);
  const std::vector<QRgb> palette = Palette(map, transparent);
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
  for (const int y : RowOrder(frame.Height, frame.Interlace)) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) RaiseInvalidGif();
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(frame.Top + y)) + frame.Left;
    for (int x = 0; x < frame.Width; ++x) row[x] = palette[line[static_cast<std::size_t>(x)]];
  }
  return image;
}

}  // namespace

std::unique_ptr<TGraphic> TGIFImage::NewInstance() { return std::make_unique<TGIFImage>(); }

void TGIFImage::LoadFromFile(const std::string& fileName) {
  const QByteArray data = ReadPictureFile(fileName);
  CheckVersion(data);
  TGifFile gif(data);
  SetImage(ReadFirstImage(gif.Get()));
}

std::unique_ptr<TGraphic> TGIFImage::Clone() const { return std::make_unique<TGIFImage>(*this); }
