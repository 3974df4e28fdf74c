/*
 * Decodes the first image of a GIF, either to an RGB raster on white or to its raw colour indices
 * and palette. TGifFile opens the input, and giflib then pulls bytes through ReadFromSource, from
 * a picture source or from memory. giflib reads strictly forwards, so ReadFirstImage must go
 * through extensions, image descriptor and lines in that order. ReadGif then paints the indices
 * row by row onto the logical screen and feeds a box reducer; ReadGifFirstImage returns them as
 * they are.
 */
#include "imaging/GifReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>

#include "base/Exceptions.h"
#include "base/MemoryBudget.h"
#include "imaging/BoxReducer.h"
#include "imaging/DecodedPicture.h"
#include "imaging/ImagingTexts.h"
#include "imaging/PictureTooLarge.h"

namespace {

constexpr int GraphicControlExtension = 0xF9;
constexpr int TransparentFlag = 0x01;
// Lies outside the 0 to 255 a colour index can take, so that index 0 can itself be the transparent
// one.
constexpr int NoTransparency = -1;

[[noreturn]] void RaiseDamaged(std::string_view reason) {
  throw EGIFError(Format(MessageTexts::SGIFDamaged, {reason}));
}

// The file through TPictureSource, or bytes held in memory (Source null).
struct TGifInput {
  TPictureSource* Source;
  std::exception_ptr Raised;
  std::span<const std::uint8_t> Memory;
};

// Consumes the span from the front: with 10 bytes left and 16 asked for, it copies 10, leaves the
// span empty and returns 10. giflib takes a short count as a failed read.
int ReadFromMemory(TGifInput& input, GifByteType* buffer, int count) {
  const std::size_t taken = std::min(static_cast<std::size_t>(count), input.Memory.size());
  if (taken > 0) std::memcpy(buffer, input.Memory.data(), taken);
  input.Memory = input.Memory.subspan(taken);
  return static_cast<int>(taken);
}

extern "C" {
static int ReadFromSource(GifFileType* gif, GifByteType* buffer, int count) {
  auto* input = static_cast<TGifInput*>(gif->UserData);
  if (!input->Source) return ReadFromMemory(*input, buffer, count);
  try {
    return static_cast<int>(input->Source->Read(buffer, static_cast<std::size_t>(count)));
  } catch (...) {
    // An exception must not unwind through giflib's C frames. It is kept here, the 0 makes giflib
    // report a read failure, and TGifFile::Fail rethrows it once giflib has returned.
    input->Raised = std::current_exception();
    return 0;
  }
}
}  // extern "C"

class TGifFile {
public:
  explicit TGifFile(TPictureSource& source) : TGifFile(TGifInput{&source, nullptr, {}}) {}
  explicit TGifFile(std::span<const std::uint8_t> bytes) : TGifFile(TGifInput{nullptr, nullptr, bytes}) {}
  explicit TGifFile(TGifInput input) : FInput(input) {
    int error = 0;
    // giflib keeps the address of FInput as its UserData, so this object must stay where it is;
    // hence the deleted copies. Opening already reads the header, so FInput has to be set before
    // this call.
    FGif = DGifOpen(&FInput, ReadFromSource, &error);
    // There is no FGif to take the error from yet, so the code is passed on. The throw leaves the
    // constructor unfinished, so the destructor does not run on the null pointer.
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
    // The kept exception goes first, since giflib's own code would only say that reading failed.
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
    // A terminator before any image descriptor, for example, ends here.
    if (record != EXTENSION_RECORD_TYPE) RaiseDamaged(MessageTexts::SGIFNoImage);
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif.Get(), &code, &block) == GIF_ERROR) gif.Fail();
    // block[0] is the length of the data after it, so at least 4 makes block[4], the transparent
    // index, readable. A later graphic control extension replaces what an earlier one said, also
    // when its flag is clear.
    if (code == GraphicControlExtension && block && block[0] >= 4)
      transparent = (block[1] & TransparentFlag) ? block[4] : NoTransparency;
    // The remaining sub-blocks must be read up to the null one, or the next record type would be
    // taken from the middle of the extension's data.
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
  // For a height of 10 the passes deliver rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
  static constexpr int Starts[] = {0, 4, 2, 1};
  static constexpr int Steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = Starts[pass]; y < height; y += Steps[pass]) rows.push_back(y);
  return rows;
}

// Reads the first image's colour indices; with a reservation, after taking
// their bytes from the shared budget.
TGifFirstImage ReadFirstImage(const TGifFile& gif, long long maxPixels, TMemoryBudget::TReservation* reservation) {
  TGifFirstImage image;
  image.Transparent = SkipToFirstImage(gif);
  if (DGifGetImageDesc(gif.Get()) == GIF_ERROR) gif.Fail();
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0 || !map)
    RaiseDamaged(MessageTexts::SImageGIFNotValid);
  // A screen 100 wide with an image 20 wide at Left 90 becomes 110 wide. ReadGif relies on this:
  // the image's pixels then fit into a screen row.
  image.ScreenWidth = std::max(gif->SWidth, frame.Left + frame.Width);
  image.ScreenHeight = std::max(gif->SHeight, frame.Top + frame.Height);
  // Multiplied as long long so that the product cannot overflow an int. The image lies within the
  // screen, so this limit also bounds the index buffer allocated below.
  if (static_cast<long long>(image.ScreenWidth) * image.ScreenHeight > maxPixels)
    throw EPictureTooLarge::BeyondPixelLimit(image.ScreenWidth, image.ScreenHeight);
  image.Left = frame.Left, image.Top = frame.Top, image.Width = frame.Width, image.Height = frame.Height;
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
    const GifColorType colour = map->Colors[i];
    image.Colours.insert(image.Colours.end(), {colour.Red, colour.Green, colour.Blue});
  }

  const std::size_t frameWidth = static_cast<std::size_t>(frame.Width);
  const std::size_t indexBytes = frameWidth * static_cast<std::size_t>(frame.Height);
  // Taken before the buffer is allocated. The reservation belongs to the caller, who must hold it
  // as long as the indices.
  if (reservation) *reservation = TMemoryBudget::TReservation(TMemoryBudget::Shared(), indexBytes);
  image.Indices.resize(indexBytes);
  // giflib hands out lines in file order; y is only the row where each one is stored.
  for (const int y : RowOrder(frame.Height, frame.Interlace))
    if (DGifGetLine(gif.Get(), image.Indices.data() + static_cast<std::size_t>(y) * frameWidth, frame.Width) ==
        GIF_ERROR)
      gif.Fail();
  return image;
}

// 256 colours, white beyond the map and for the transparent index.
std::array<std::uint8_t, 256 * 3> WhitePalette(const TGifFirstImage& image) {
  std::array<std::uint8_t, 256 * 3> palette;
  palette.fill(255);
  // A map of 4 colours fills bytes 0 to 11 and the rest stay white, so any index byte can be
  // looked up without a check. The transparent entry is whitened last because it overrides the
  // map's colour: index 2 clears bytes 6 to 8 to 255.
  std::copy(image.Colours.begin(), image.Colours.end(), palette.begin());
  if (image.Transparent != NoTransparency) std::fill_n(palette.data() + 3 * image.Transparent, 3, 255);
  return palette;
}

}  // namespace

TGifFirstImage ReadGifFirstImage(std::span<const std::uint8_t> bytes, long long maxPixels) {
  TGifFile gif(bytes);
  return ReadFirstImage(gif, maxPixels, nullptr);
}

TDecodedPicture ReadGif(TPictureSource& source, const TDecodeRequest& request) {
  TGifFile gif(source);
  // Declared before the image, so that it is destroyed after it: the indices are freed before
  // their bytes go back to the budget.
  TMemoryBudget::TReservation reservation;
  const TGifFirstImage image = ReadFirstImage(gif, MaxPicturePixels, &reservation);
  const int width = image.ScreenWidth, height = image.ScreenHeight;
  const std::size_t frameWidth = static_cast<std::size_t>(image.Width);
  const auto palette = WhitePalette(image);
  TBoxReducer reducer({width, height}, FitInBox(width, height, request.MaxSide, request.MaxSide), 3);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 255);
    if (y >= image.Top && y < image.Top + image.Height) {
      const std::uint8_t* line = image.Indices.data() + static_cast<std::size_t>(y - image.Top) * frameWidth;
      std::uint8_t* out = row.data() + 3 * static_cast<std::size_t>(image.Left);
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
