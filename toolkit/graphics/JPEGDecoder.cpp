#include "toolkit/graphics/JPEGDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, whose configuration turns on the arithmetic-coding codes.
#include <jerror.h>

#include "base/Exceptions.h"
#include "toolkit/graphics/ExifOrientation.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"

namespace {

// The library allocates the whole-image coefficient buffers of progressive
// files in memory; beyond this it fails cleanly instead of growing further.
constexpr long LibraryMemoryLimit = 512L * 1024 * 1024;

constexpr int TooLargeCode = -1;

// Warnings that mean picture data is missing or corrupt. The library would
// fill the gap with grey and go on; a damaged photo is an error here.
constexpr J_MESSAGE_CODE DataLossWarnings[] = {
    JWRN_JPEG_EOF, JWRN_HIT_MARKER, JWRN_HUFF_BAD_CODE, JWRN_MUST_RESYNC, JWRN_ARITH_BAD_CODE,
};

struct TErrorManager {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  int Code = 0;
};

bool IsDataLossWarning(int code) {
  for (const J_MESSAGE_CODE warning : DataLossWarnings)
    if (code == warning) return true;
  return false;
}

extern "C" {
static void ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<TErrorManager*>(cinfo->err);
  errors->Code = errors->Pub.msg_code;
  std::longjmp(errors->Jump, 1);
}

static void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && IsDataLossWarning(cinfo->err->msg_code)) ErrorExit(cinfo);
}

static void OutputMessage(j_common_ptr) {}
}  // extern "C"

// The data source: the whole file in memory. At its end it hands out an end
// marker without a warning and notes that it ran out. A scan that still needs
// bits then raises "premature end of data segment", while a file that lacks
// only its final end marker decodes completely.
struct TMemorySource {
  jpeg_source_mgr Pub;
  bool RanOut = false;
};

constexpr JOCTET EndMarker[2] = {0xFF, JPEG_EOI};

extern "C" {
static void InitSource(j_decompress_ptr) {}
static void TermSource(j_decompress_ptr) {}

static boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<TMemorySource*>(cinfo->src);
  source->RanOut = true;
  source->Pub.next_input_byte = EndMarker;
  source->Pub.bytes_in_buffer = sizeof EndMarker;
  return TRUE;
}

static void SkipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* source = cinfo->src;
  while (count > static_cast<long>(source->bytes_in_buffer)) {
    count -= static_cast<long>(source->bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  if (count > 0) {
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<std::size_t>(count);
  }
}
}  // extern "C"

void UseMemorySource(jpeg_decompress_struct& cinfo, TMemorySource& source, const std::uint8_t* data, std::size_t size) {
  source.Pub.next_input_byte = data;
  source.Pub.bytes_in_buffer = size;
  source.Pub.init_source = InitSource;
  source.Pub.fill_input_buffer = FillInputBuffer;
  source.Pub.skip_input_data = SkipInputData;
  source.Pub.resync_to_restart = jpeg_resync_to_restart;
  source.Pub.term_source = TermSource;
  cinfo.src = &source.Pub;
  if (size == 0) ERREXIT(&cinfo, JERR_INPUT_EMPTY);
}

void ReadOrientation(jpeg_decompress_struct& cinfo, TJPEGFrame& frame) {
  for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1) continue;
    const int orientation = ReadExifOrientation(marker->data, marker->data_length);
    if (orientation != 1) {
      frame.Orientation = orientation;
      return;
    }
  }
}

// CMYK as Adobe applications store it is inverted; plain CMYK is not.
void ConvertCmykRow(const JSAMPLE* cmyk, QRgb* row, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    row[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
  }
}

void ReadRows(jpeg_decompress_struct& cinfo, QImage& image, JSAMPLE* cmykRow) {
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW row = cmykRow ? cmykRow : image.scanLine(y);
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (cmykRow)
      ConvertCmykRow(cmykRow, reinterpret_cast<QRgb*>(image.scanLine(y)), image.width(), cinfo.saw_Adobe_marker);
  }
}

// Runs the library under its error manager. Everything the library may jump
// over lives in cinfo, errors, source, frame and the row buffer, which all outlive the
// jump; nothing here throws. Returns 0 or the error code.
int RunDecoder(const std::uint8_t* data, std::size_t size, int scaleDenominator, TJPEGFrame& frame,
               std::vector<JSAMPLE>& cmykRow) {
  jpeg_decompress_struct cinfo;
  TErrorManager errors;
  TMemorySource source;
  cinfo.err = jpeg_std_error(&errors.Pub);
  errors.Pub.error_exit = ErrorExit;
  errors.Pub.emit_message = EmitMessage;
  errors.Pub.output_message = OutputMessage;
  if (setjmp(errors.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    return errors.Code;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = LibraryMemoryLimit;
  UseMemorySource(cinfo, source, data, size);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  const bool multipleScans = jpeg_has_multiple_scans(&cinfo);
  frame.Width = static_cast<int>(cinfo.image_width);
  frame.Height = static_cast<int>(cinfo.image_height);
  ReadOrientation(cinfo, frame);

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(scaleDenominator);
  jpeg_calc_output_dimensions(&cinfo);
  if (std::int64_t{cinfo.output_width} * cinfo.output_height > MaxPicturePixels) {
    jpeg_destroy_decompress(&cinfo);
    return TooLargeCode;
  }
  frame.Image =
      QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), QImage::Format_RGB32);
  if (frame.Image.isNull()) ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
  if (cmyk) cmykRow.resize(std::size_t{cinfo.output_width} * 4);

  jpeg_start_decompress(&cinfo);
  ReadRows(cinfo, frame.Image, cmyk ? cmykRow.data() : nullptr);
  jpeg_finish_decompress(&cinfo);
  // A progressive file that ends early may still have had whole scans; it is
  // as truncated as one cut inside a scan.
  if (source.RanOut && multipleScans) ERREXIT(&cinfo, JWRN_JPEG_EOF);
  jpeg_destroy_decompress(&cinfo);
  return 0;
}

}  // namespace

int ScaledJPEGSide(int side, int scaleDenominator) { return (side + scaleDenominator - 1) / scaleDenominator; }

TJPEGFrame DecodeJPEG(const std::uint8_t* data, std::size_t size, int scaleDenominator) {
  TJPEGFrame frame;
  std::vector<JSAMPLE> cmykRow;
  const int code = RunDecoder(data, size, scaleDenominator, frame, cmykRow);
  if (code == TooLargeCode)
    throw EInvalidGraphic(
        Format(MessageTexts::SPictureTooLarge, {std::to_string(frame.Width), std::to_string(frame.Height)}));
  if (code != 0) throw EJPEG(Format(MessageTexts::SJPEGError, {std::to_string(code)}));
  return frame;
}
