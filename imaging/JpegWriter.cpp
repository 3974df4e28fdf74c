/*
 * Encodes a raster through libjpeg into an open file handle. WriteJpeg owns the whole state,
 * RunEncoder drives the library's calls in their required order, and the three destination
 * callbacks pass a shared buffer on to the handle. A write error inside a callback is stored in
 * the error record, and WriteJpeg raises the failure once the encoder has returned.
 */
#include "imaging/JpegWriter.h"

#include <string>

#include "base/Exceptions.h"
#include "base/HandleStream.h"
#include "imaging/ImagingTexts.h"
#include "imaging/JpegLibrary.h"

namespace {

constexpr std::size_t BufferBytes = 64 * 1024;
// A segment's length field counts itself: 65535 - 2 bytes of data at most.
constexpr std::size_t MaxMarkerBytes = 65533;

// Pub must stay the first member: the library holds only a pointer to it, which the callbacks cast
// back to the whole struct.
struct TDestinationManager {
  jpeg_destination_mgr Pub;
  int Handle;
  std::vector<JOCTET>* Buffer;
};

// Writes the first count bytes and makes the whole buffer free again. An exception must not unwind
// through the library's C frames, so it is stored and the failure is signalled after the catch
// block has ended.
void Flush(j_compress_ptr cinfo, std::size_t count) {
  auto* manager = reinterpret_cast<TDestinationManager*>(cinfo->dest);
  auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
  try {
    WriteAll(manager->Handle, manager->Buffer->data(), count);
  } catch (...) {
    errors->Raised = std::current_exception();
  }
  if (errors->Raised) FailFromCallback(reinterpret_cast<j_common_ptr>(cinfo));
  manager->Pub.next_output_byte = manager->Buffer->data();
  manager->Pub.free_in_buffer = manager->Buffer->size();
}

extern "C" {
static void InitDestination(j_compress_ptr cinfo) {
  auto* manager = reinterpret_cast<TDestinationManager*>(cinfo->dest);
  manager->Pub.next_output_byte = manager->Buffer->data();
  manager->Pub.free_in_buffer = manager->Buffer->size();
}
}  // extern "C"

// Called when the buffer is full, whatever free_in_buffer says.
extern "C" {
static boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* manager = reinterpret_cast<TDestinationManager*>(cinfo->dest);
  Flush(cinfo, manager->Buffer->size());
  // TRUE tells the library the buffer is free again; FALSE would suspend the compression.
  return TRUE;
}

static void TermDestination(j_compress_ptr cinfo) {
  auto* manager = reinterpret_cast<TDestinationManager*>(cinfo->dest);
  // Only the used part is written: with 65000 of the 65536 bytes still free, that is 536.
  Flush(cinfo, manager->Buffer->size() - manager->Pub.free_in_buffer);
}
}  // extern "C"

// Everything the encoding touches, in the caller's frame (see the reader).
struct TWriterState {
  jpeg_compress_struct Info{};
  TJpegErrors Errors;
  TDestinationManager Manager{};
  std::vector<JOCTET> Buffer = std::vector<JOCTET>(BufferBytes);
  bool Created = false;
  TWriterState() = default;
  TWriterState(const TWriterState&) = delete;
  TWriterState& operator=(const TWriterState&) = delete;
  ~TWriterState() {
    if (Created) jpeg_destroy_compress(&Info);
  }
};

void SetUp(TWriterState& state, int handle, const TRaster& raster, const TJpegEncoding& encoding) {
  jpeg_compress_struct& info = state.Info;
  state.Manager.Handle = handle;
  state.Manager.Buffer = &state.Buffer;
  state.Manager.Pub.init_destination = InitDestination;
  state.Manager.Pub.empty_output_buffer = EmptyOutputBuffer;
  state.Manager.Pub.term_destination = TermDestination;
  info.dest = &state.Manager.Pub;
  info.image_width = static_cast<JDIMENSION>(raster.Width);
  info.image_height = static_cast<JDIMENSION>(raster.Height);
  info.input_components = raster.Channels;
  info.in_color_space = raster.Channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Needs the input colour space set above, and resets quality and optimize_coding, so both follow
  // it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, encoding.Quality, TRUE);
  info.optimize_coding = encoding.OptimizeCoding ? TRUE : FALSE;
}

bool RunEncoder(TWriterState& state, int handle, const TRaster& raster, const TJpegEncoding& encoding,
                const std::vector<TMarker>& markers) {
  jpeg_compress_struct& info = state.Info;
  info.err = UseJpegErrors(state.Errors, false);
  // Library failures land here, even one in jpeg_create_compress, so the error handler is
  // installed before it.
  if (setjmp(state.Errors.Jump)) return false;
  jpeg_create_compress(&info);
  state.Created = true;
  SetUp(state, handle, raster, encoding);
  jpeg_start_compress(&info, TRUE);
  // Segments must come after jpeg_start_compress and before the first row; one too long for its
  // length field is left out.
  for (const TMarker& marker : markers)
    if (marker.Data.size() <= MaxMarkerBytes)
      jpeg_write_marker(&info, marker.Code, marker.Data.data(), static_cast<unsigned>(marker.Data.size()));
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(raster.Row(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Writes the buffer's remainder through TermDestination, so a full disk may show only here.
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

void WriteJpeg(int handle, const TRaster& raster, const TJpegEncoding& encoding, const std::vector<TMarker>& markers) {
  TWriterState state;
  if (!RunEncoder(state, handle, raster, encoding, markers))
    RaiseJpegFailure(state.Errors, MessageTexts::SJPEGWriteFailed);
}
