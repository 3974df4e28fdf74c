/*
 * Reads TIFF pictures through libtiff, whose file access is routed by callbacks to a
 * TPictureSource. TTiffFile opens the handle, checks the size and turns failures into exceptions;
 * the size, facts and decode functions each build one on the stack. Decoding goes chunk by chunk:
 * libtiff fills a buffer of RGBA pixels, CompositeRow lays each row over white, and the box
 * reducer shrinks the rows as they arrive. The full picture is therefore held only when a single
 * strip or row of tiles spans it.
 */
#include "imaging/TiffReader.h"

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "base/MemoryBudget.h"
#include "base/StopRequest.h"
#include "imaging/ImagingTexts.h"
#include "imaging/PictureTooLarge.h"
#include "imaging/TiffLibrary.h"

namespace {

// libtiff reads through these from the picture file; it reports failures by
// return value, and its messages are kept here, not printed.
struct TTiffState {
  // Borrowed: the source must outlive the handle that reads through it.
  TPictureSource* Source;
  // An exception from the source, parked here while libtiff's own calls return; Fail raises it
  // again.
  std::exception_ptr Raised;
  char Message[256] = {};
};

extern "C" {
// A C++ exception must not unwind through libtiff's C code, so it is stored and -1 reports the
// failed read.
static tmsize_t ReadProc(thandle_t user, void* buffer, tmsize_t count) {
  auto* state = static_cast<TTiffState*>(user);
  try {
    return static_cast<tmsize_t>(state->Source->Read(buffer, static_cast<std::size_t>(count)));
  } catch (...) {
    state->Raised = std::current_exception();
    return -1;
  }
}

static tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }

static toff_t SeekProc(thandle_t user, toff_t offset, int whence) {
  auto* state = static_cast<TTiffState*>(user);
  TPictureSource& source = *state->Source;
  // SEEK_CUR counts from the current position and SEEK_END from the file's size; anything else
  // counts from the start.
  const toff_t base = whence == SEEK_CUR ? source.Position() : whence == SEEK_END ? source.Size() : 0;
  source.Seek(base + offset);
  return source.Position();
}

// Closing the handle leaves the source open, since it belongs to the caller.
static int CloseProc(thandle_t) { return 0; }
static toff_t SizeProc(thandle_t user) { return static_cast<TTiffState*>(user)->Source->Size(); }
// Zero tells libtiff that no mapping is to be had, so it reads through ReadProc.
static int MapProc(thandle_t, void**, toff_t*) { return 0; }
static void UnmapProc(thandle_t, void*, toff_t) {}

// Keeps the first message, as later ones are often consequences of it, cut to 255 characters and a
// closing zero. Returning 1 marks the error as handled, so libtiff does not go on to its global
// handler.
static int KeepError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
  auto* state = static_cast<TTiffState*>(user);
  if (state->Message[0] == '\0') std::vsnprintf(state->Message, sizeof state->Message, format, arguments);
  return 1;
}

static int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }
}  // extern "C"

struct TTiffClose {
  void operator()(TIFF* tiff) const { Tiff().Close(tiff); }
};
struct TOptionsFree {
  void operator()(TIFFOpenOptions* options) const { Tiff().OpenOptionsFree(options); }
};
struct TImageEnd {
  void operator()(TIFFRGBAImage* image) const { Tiff().RGBAImageEnd(image); }
};

// An open TIFF and the state its callbacks use. libtiff holds the address of FState, so the object
// must stay where it was built. FState is declared before FTiff and so is destroyed after it,
// which keeps it alive while the handle closes.
class TTiffFile {
public:
  explicit TTiffFile(TPictureSource& source) : FState{&source, {}} {
    const std::unique_ptr<TIFFOpenOptions, TOptionsFree> options(Tiff().OpenOptionsAlloc());
    if (!options) throw EInvalidGraphic(std::string(MessageTexts::SImageOutOfMemory));
    Tiff().OpenOptionsSetErrorHandler(options.get(), KeepError, &FState);
    Tiff().OpenOptionsSetWarningHandler(options.get(), IgnoreWarning, &FState);
    // Limits any single allocation libtiff makes, since sizes named in a damaged file could
    // otherwise ask for far more memory.
    Tiff().OpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(TMemoryBudget::MostForOne));
    // "m": the file is read, never mapped.
    FTiff.reset(Tiff().ClientOpen("picture", "rm", &FState, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                  UnmapProc, options.get()));
    if (!FTiff) Fail();
    Tiff().GetField(FTiff.get(), TIFFTAG_IMAGEWIDTH, &FWidth);
    Tiff().GetField(FTiff.get(), TIFFTAG_IMAGELENGTH, &FHeight);
    // A missing tag leaves its field at 0 and is caught here. The upper limit is the largest int,
    // so the casts in Width and Height keep the value.
    if (FWidth == 0 || FHeight == 0 || FWidth > 0x7FFFFFFF || FHeight > 0x7FFFFFFF) Fail("its size is not valid");
  }

  TIFF* Get() const { return FTiff.get(); }
  int Width() const { return static_cast<int>(FWidth); }
  int Height() const { return static_cast<int>(FHeight); }

  // The most telling cause wins: an exception from the source, then libtiff's first message, then
  // the caller's reason, then a general phrase.
  [[noreturn]] void Fail(const char* reason = nullptr) const {
    if (FState.Raised) std::rethrow_exception(FState.Raised);
    const char* message = FState.Message[0] != '\0' ? FState.Message : reason ? reason : "it cannot be read";
    throw EInvalidGraphic(Format(MessageTexts::STIFFDamaged, {message}));
  }

private:
  TTiffState FState;
  std::unique_ptr<TIFF, TTiffClose> FTiff;
  std::uint32_t FWidth = 0;
  std::uint32_t FHeight = 0;
};

// How many rows libtiff decodes at once: a strip, or a row of tiles.
std::string TextTag(TIFF* tiff, ttag_t tag) {
  // The text belongs to the handle, so it is returned as a copy. A missing tag gives an empty
  // string.
  const char* text = nullptr;
  if (Tiff().GetField(tiff, tag, &text) != 1 || text == nullptr) return {};
  return text;
}

int RowsPerRead(TIFF* tiff, int height) {
  std::uint32_t rows = 0;
  if (Tiff().IsTiled(tiff))
    Tiff().GetField(tiff, TIFFTAG_TILELENGTH, &rows);
  else
    Tiff().GetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
  // A file in one strip may give a huge row count, so it is held to the height: for 1000 rows, 64
  // stays 64, while 0xFFFFFFFF becomes 1000.
  return rows == 0 || rows > static_cast<std::uint32_t>(height) ? height : static_cast<int>(rows);
}

// libtiff's RGBA is premultiplied: what the alpha leaves is white.
void CompositeRow(const std::uint32_t* abgr, std::uint8_t* rgb, int width) {
  for (int x = 0; x < width; ++x, rgb += 3) {
    const std::uint32_t pixel = abgr[x];
    // With alpha 128 and a premultiplied red of 100, white adds 127 and the result is 227. A
    // colour larger than its alpha could pass 255, hence the cap.
    const unsigned white = 255 - TIFFGetA(pixel);
    rgb[0] = static_cast<std::uint8_t>(std::min(255u, TIFFGetR(pixel) + white));
    rgb[1] = static_cast<std::uint8_t>(std::min(255u, TIFFGetG(pixel) + white));
    rgb[2] = static_cast<std::uint8_t>(std::min(255u, TIFFGetB(pixel) + white));
  }
}

}  // namespace

TPictureSize ReadTiffSize(TPictureSource& source) {
  const TTiffFile file(source);
  return {file.Width(), file.Height()};
}

TEmbeddedFacts ReadTiffFacts(TPictureSource& source) {
  const TTiffFile file(source);
  TEmbeddedFacts facts;
  facts.Width = file.Width();
  facts.Height = file.Height();
  TIFF* tiff = file.Get();
  std::uint16_t orientation = 1;
  if (Tiff().GetField(tiff, TIFFTAG_ORIENTATION, &orientation) == 1) facts.Orientation = orientation;
  facts.Description = TextTag(tiff, TIFFTAG_IMAGEDESCRIPTION);
  facts.Make = TextTag(tiff, TIFFTAG_MAKE);
  facts.Model = TextTag(tiff, TIFFTAG_MODEL);
  std::uint32_t xmpSize = 0;
  const char* xmp = nullptr;
  // The packet comes with its length and need not end in a zero byte, so it is copied by count.
  if (Tiff().GetField(tiff, TIFFTAG_XMLPACKET, &xmpSize, &xmp) == 1 && xmp != nullptr) facts.Xmp.assign(xmp, xmpSize);
  toff_t exif = 0;
  // Reading the EXIF directory makes it the handle's current one, so the main image's tags have to
  // be read before this.
  if (Tiff().GetField(tiff, TIFFTAG_EXIFIFD, &exif) == 1 && exif != 0 && Tiff().ReadExifDirectory(tiff, exif) == 1) {
    facts.Original = TextTag(tiff, EXIFTAG_DATETIMEORIGINAL);
    facts.Offset = TextTag(tiff, EXIFTAG_OFFSETTIMEORIGINAL);
  }
  return facts;
}

TDecodedPicture ReadTiff(TPictureSource& source, const TDecodeRequest& request) {
  const TTiffFile file(source);
  const int width = file.Width(), height = file.Height();
  CheckPictureSize(width, height);
  char message[1024] = {};
  TIFFRGBAImage image{};
  if (!Tiff().RGBAImageOK(file.Get(), message) || !Tiff().RGBAImageBegin(&image, file.Get(), 1, message))
    throw EInvalidGraphic(Format(MessageTexts::STIFFDamaged, {message}));
  // The image lives on the stack: the deleter only ends it. Being declared after the file, it is
  // ended before the handle closes.
  const std::unique_ptr<TIFFRGBAImage, TImageEnd> begun(&image);
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  Tiff().GetFieldDefaulted(file.Get(), TIFFTAG_ORIENTATION, &orientation);
  // The rows come as stored; the orientation turns the reduced picture.
  image.req_orientation = ORIENTATION_TOPLEFT;
  // With both orientations alike libtiff has nothing to flip. A flip would act within each chunk
  // and leave the rows out of order.
  image.orientation = ORIENTATION_TOPLEFT;

  const int rows = RowsPerRead(file.Get(), height);
  const std::size_t chunk = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
  // The chunk as RGBA, libtiff's buffer of its decoded strip or tiles, and the
  // reduced picture.
  const TPictureSize result = FitInBox(width, height, request.MaxSide, request.MaxSide);
  // Reserved before the buffers are allocated. A chunk of 1000 x 64 pixels counts 64000 x 12 =
  // 768000 bytes, plus the result.
  TMemoryBudget::TReservation reservation =
      ReserveForDecode(chunk * (4 + 8) + ResultBytes(result, orientation), width, height);
  std::vector<std::uint32_t> pixels(chunk);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 3);
  const TPictureSize size{width, height};
  TBoxReducer reducer(size, result, 3);
  for (int top = 0; top < height; top += rows) {
    CheckStop();
    // The last chunk may be shorter: with 1000 rows read by 64, it starts at 960 and holds 40.
    const int count = std::min(rows, height - top);
    image.row_offset = top;
    image.col_offset = 0;
    if (!Tiff().RGBAImageGet(&image, pixels.data(), static_cast<std::uint32_t>(width),
                             static_cast<std::uint32_t>(count)))
      file.Fail();
    for (int y = 0; y < count; ++y) {
      CompositeRow(pixels.data() + static_cast<std::size_t>(width) * static_cast<std::size_t>(y), rgb.data(), width);
      reducer.AddRow(rgb.data());
    }
  }
  TDecodedPicture picture;
  picture.StoredWidth = width;
  picture.StoredHeight = height;
  // Values outside 1 to 8 count as upright.
  picture.Orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
  picture.Raster = reducer.Take();
  // The reservation travels with the picture, so the memory stays accounted for while the raster
  // is in use.
  picture.Memory = std::move(reservation);
  return picture;
}
