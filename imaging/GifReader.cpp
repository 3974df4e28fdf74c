#include "imaging/GifReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <exception>

#include "base/Exceptions.h"
#include "base/MemoryBudget.h"
#include "imaging/BoxReducer.h"
#include "imaging/ImagingTexts.h"

namespace {

constexpr int GraphicControlExtension = 0xF9;
constexpr int TransparentFlag = 0x01;
constexpr int NoTransparency = -1;

[[noreturn]] void RaiseDamaged(std::string_view reason) {
  throw EGIFError(Format(MessageTexts::SGIFDamaged, {reason}));
}

struct TGifInput {
  TPictureSource* Source;
  std::exception_ptr Raised;
};

extern "C" {
static int ReadFromSource(GifFileType* gif, GifByteType* buffer, int count) {
  auto* input = static_cast<TGifInput*>(gif->UserData);
  try {
    return static_cast<int>(input->Source->Read(buffer, static_cast<std::size_t>(count)));
  } catch (...) {
    input->Raised = std::current_exception();
    return 0;
  }
}
}  // extern "C"

class TGifFile {
public:
  explicit TGifFile(TPictureSource& source) : FInput{&source, nullptr} {
    int error = 0;
    FGif = DGifOpen(&FInput, ReadFromSource, &error);
    if (!FGif) Fail(error);
  }
  ~TGifFile() {
    int error = 0;
    DGifCloseFile(FGif, &error);
  }
  TGifFile(const TGifFile&) = delete;
  TGifFile& operator=(const TGifFile&) = delete;

  GifFileType* operator->() const { return FGif; }
  GifFileType* Get() const { return FGif; }
  // Raises the failure of the last call: a read error as it was, or the
  // library's description.
  [[noreturn]] void Fail() const { Fail(FGif->Error); }

private:
  [[noreturn]] void Fail(int error) const {
    if (FInput.Raised) std::rethrow_exception(FInput.Raised);
    const char* text = GifErrorString(error);
    RaiseDamaged(text ? text : MessageTexts::SImageGIFNotValid);
  }

  TGifInput FInput;
  GifFileType* FGif = nullptr;
};

// Reads the records up to the first image descriptor; a graphic control
// extension on the way gives the transparent colour.
int SkipToFirstImage(const TGifFile& gif) {
  int transparent = NoTransparency;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.Get(), &record) == GIF_ERROR) gif.Fail();
    if (record == IMAGE_DESC_RECORD_TYPE) return transparent;
    if (record != EXTENSION_RECORD_TYPE) RaiseDamaged(MessageTexts::SGIFNoImage);
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif.Get(), &code, &block) == GIF_ERROR) gif.Fail();
    if (code == GraphicControlExtension && block && block[0] >= 4)
      transparent = (block[1] & TransparentFlag) ? block[4] : NoTransparency;
    while (block)
      if (DGifGetExtensionNext(gif.Get(), &block) == GIF_ERROR) gif.Fail();
  }
}

// The stored row of each line an interlaced image delivers, in four passes.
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

// 256 colours, white beyond the map and for the transparent index.
std::array<std::uint8_t, 256 * 3> Palette(const ColorMapObject* map, int transparent) {
  std::array<std::uint8_t, 256 * 3> palette;
  palette.fill(255);
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
    const GifColorType colour = map->Colors[i];
    std::uint8_t* entry = palette.data() + 3 * i;
    entry[0] = colour.Red, entry[1] = colour.Green, entry[2] = colour.Blue;
  }
  if (transparent != NoTransparency) std::fill_n(palette.data() + 3 * transparent, 3, 255);
  return palette;
}

}  // namespace

TDecodedPicture ReadGif(TPictureSource& source, const TDecodeRequest& request) {
  TGifFile gif(source);
  const int transparent = SkipToFirstImage(gif);
  if (DGifGetImageDesc(gif.Get()) == GIF_ERROR) gif.Fail();
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0 || !map)
    RaiseDamaged(MessageTexts::SImageGIFNotValid);
  const int width = std::max(gif->SWidth, frame.Left + frame.Width);
  const int height = std::max(gif->SHeight, frame.Top + frame.Height);
  CheckPictureSize(width, height);

  const std::size_t frameWidth = static_cast<std::size_t>(frame.Width);
  const std::size_t indexBytes = frameWidth * static_cast<std::size_t>(frame.Height);
  const TMemoryBudget::TReservation reservation(TMemoryBudget::Shared(), indexBytes);
  std::vector<GifPixelType> indices(indexBytes);
  for (const int y : RowOrder(frame.Height, frame.Interlace))
    if (DGifGetLine(gif.Get(), indices.data() + static_cast<std::size_t>(y) * frameWidth, frame.Width) == GIF_ERROR)
      gif.Fail();

  const auto palette = Palette(map, transparent);
  TBoxReducer reducer({width, height}, FitInBox(width, height, request.MaxSide, request.MaxSide), 3);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 255);
    if (y >= frame.Top && y < frame.Top + frame.Height) {
      const GifPixelType* line = indices.data() + static_cast<std::size_t>(y - frame.Top) * frameWidth;
      std::uint8_t* out = row.data() + 3 * static_cast<std::size_t>(frame.Left);
      for (std::size_t x = 0; x < frameWidth; ++x, out += 3) std::copy_n(palette.data() + 3 * line[x], 3, out);
    }
    reducer.AddRow(row.data());
  }
  TDecodedPicture picture;
  picture.StoredWidth = width;
  picture.StoredHeight = height;
  picture.Raster = reducer.Take();
  return picture;
}
