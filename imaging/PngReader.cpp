/*
 * Decodes a PNG through libpng and feeds its rows to a TBoxReducer; only an interlaced picture is
 * held whole at full size. ReadPng prepares the state and RunDecoder drives libpng, which calls
 * back for bytes and after each row. Failures in the callbacks jump to the setjmp in RunDecoder.
 * An exception is first parked in Raised, and ReadPng rethrows it once libpng's frames are gone.
 */
#include "imaging/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "base/Exceptions.h"
#include "base/MemoryBudget.h"
#include "base/StopRequest.h"
#include "imaging/BoxReducer.h"
#include "imaging/ImagingTexts.h"
#include "imaging/PictureTooLarge.h"

namespace {

// Everything the decoding touches lives here, in the caller's frame, so
// libpng's jump out of a failure skips no destructor.
struct TPngState {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  TPictureSource* Source = nullptr;
  std::exception_ptr Raised;
  char Message[256] = {};
  std::optional<TBoxReducer> Reducer;
  std::vector<std::uint8_t> Pixels;  // one row, or the whole picture when interlaced
  std::vector<png_bytep> Rows;       // into Pixels, when interlaced
  std::vector<std::uint8_t> Rgb;
  TMemoryBudget::TReservation Reservation;
  int Width = 0;
  int Height = 0;
  TPngState() = default;
  TPngState(const TPngState&) = delete;
  TPngState& operator=(const TPngState&) = delete;
  ~TPngState() {
    // Also covers a failed png_create_info_struct, when Info is still null.
    if (Png) png_destroy_read_struct(&Png, &Info, nullptr);
  }
};

extern "C" {
static void Error(png_structp png, png_const_charp message) {
  auto* state = static_cast<TPngState*>(png_get_error_ptr(png));
  // The last byte is never written and Message starts zeroed, so a cut message stays terminated.
  std::strncpy(state->Message, message, sizeof state->Message - 1);
  // libpng requires that its error handler does not return.
  png_longjmp(png, 1);
}

static void Warning(png_structp, png_const_charp) {}

static void ReadData(png_structp png, png_bytep data, png_size_t count) {
  auto* state = static_cast<TPngState*>(png_get_io_ptr(png));
  std::size_t done = 0;
  try {
    done = state->Source->Read(data, count);
  } catch (...) {
    // A C++ exception must not unwind through libpng's C frames, so it is kept here. The jump
    // waits until the handler has been left.
    state->Raised = std::current_exception();
  }
  if (state->Raised) png_longjmp(png, 1);
  if (done < count) png_error(png, MessageTexts::SPNGShortData.data());
}

// After every row of every pass: a stop request ends the decoding there.
static void RowDone(png_structp png, png_uint_32, int) {
  // RunDecoder sets this pointer with png_set_read_fn, before the first row is read.
  auto* state = static_cast<TPngState*>(png_get_io_ptr(png));
  if (const int signal = StopRequested()) state->Raised = std::make_exception_ptr(EStopped(signal));
  if (state->Raised) png_longjmp(png, 1);
}
}  // extern "C"

// Everything becomes 8-bit RGB, with alpha where the picture has any.
void SetTransforms(png_structp png, png_infop info) {
  // Turns palettes into RGB, widens grey of fewer than 8 bits and makes a tRNS chunk into an alpha
  // channel.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  // Must follow the transforms: only then do png_get_rowbytes and png_get_channels describe the
  // converted rows, with 3 or 4 channels.
  png_read_update_info(png, info);
}

void AddRow(TPngState& state, const std::uint8_t* row, int channels) {
  if (channels == 4) {
    CompositeOntoWhite(row, state.Rgb.data(), state.Width);
    row = state.Rgb.data();
  }
  state.Reducer->AddRow(row);
}

void ReadRows(TPngState& state, int channels, bool interlaced) {
  const std::size_t rowBytes = png_get_rowbytes(state.Png, state.Info);
  if (!interlaced) {
    state.Pixels.resize(rowBytes);
    for (int y = 0; y < state.Height; ++y) {
      png_read_row(state.Png, state.Pixels.data(), nullptr);
      AddRow(state, state.Pixels.data(), channels);
    }
    return;
  }
  // The passes of an interlaced picture fill the whole of it before any row
  // is complete: the picture and its row pointers.
  const std::size_t height = static_cast<std::size_t>(state.Height);
  // Reserved before the vectors grow, so a refusal comes ahead of the allocation. For 1000 x 1000
  // with alpha that is 4000000 bytes of pixels, 8000 of 64-bit row pointers and the result.
  state.Reservation =
      ReserveForDecode(rowBytes * height + sizeof(png_bytep) * height + ResultBytes(state.Reducer->ResultSize(), 1),
                       state.Width, state.Height);
  state.Pixels.resize(rowBytes * static_cast<std::size_t>(state.Height));
  state.Rows.resize(static_cast<std::size_t>(state.Height));
  for (int y = 0; y < state.Height; ++y) state.Rows[static_cast<std::size_t>(y)] = state.Pixels.data() + rowBytes * y;
  png_read_image(state.Png, state.Rows.data());
  for (int y = 0; y < state.Height; ++y) AddRow(state, state.Rows[static_cast<std::size_t>(y)], channels);
}

bool RunDecoder(TPngState& state, const TDecodeRequest& request) {
  // libpng's failures arrive here as a second, nonzero return. Anything new that owns memory
  // across the calls below belongs in TPngState, not in a local variable.
  if (setjmp(png_jmpbuf(state.Png))) return false;
  png_set_read_fn(state.Png, &state, ReadData);
  png_set_read_status_fn(state.Png, RowDone);
  png_read_info(state.Png, state.Info);
  state.Width = static_cast<int>(png_get_image_width(state.Png, state.Info));
  state.Height = static_cast<int>(png_get_image_height(state.Png, state.Info));
  // Has to come before the reducer and the row buffers, which are sized from these numbers.
  CheckPictureSize(state.Width, state.Height);
  const bool interlaced = png_get_interlace_type(state.Png, state.Info) != PNG_INTERLACE_NONE;
  SetTransforms(state.Png, state.Info);
  const int channels = png_get_channels(state.Png, state.Info);
  const TPictureSize size{state.Width, state.Height};
  state.Reducer.emplace(size, FitInBox(size.Width, size.Height, request.MaxSide, request.MaxSide), 3);
  state.Rgb.resize(static_cast<std::size_t>(state.Width) * 3);
  ReadRows(state, channels, interlaced);
  // Reads the chunks after the pixels too, so an error libpng raises there also fails the picture.
  png_read_end(state.Png, nullptr);
  return true;
}

}  // namespace

TDecodedPicture ReadPng(TPictureSource& source, const TDecodeRequest& request) {
  TPngState state;
  state.Source = &source;
  state.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, Error, Warning);
  if (state.Png) state.Info = png_create_info_struct(state.Png);
  if (!state.Png || !state.Info) throw EInvalidGraphic(std::string(MessageTexts::SImageOutOfMemory));
  // The size limit is ours (CheckPictureSize); libpng's default would refuse
  // wide panoramas first.
  png_set_user_limits(state.Png, 0x7FFFFFFF, 0x7FFFFFFF);
  if (!RunDecoder(state, request)) {
    // Looked at first: after a parked exception, Message holds nothing from libpng about the
    // cause.
    if (state.Raised) std::rethrow_exception(state.Raised);
    throw EInvalidGraphic(Format(MessageTexts::SPNGDamaged, {state.Message}));
  }
  TDecodedPicture picture;
  picture.StoredWidth = state.Width;
  picture.StoredHeight = state.Height;
  picture.Raster = state.Reducer->Take();
  return picture;
}
