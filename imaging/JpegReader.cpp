#include "imaging/JpegReader.h"

#include <optional>
#include <span>

#include "imaging/JpegLibrary.h"
// After jpeglib.h, whose configuration turns on the arithmetic-coding codes.
#include <jerror.h>

#include "base/Exceptions.h"
#include "base/MemoryBudget.h"
#include "base/StopRequest.h"
#include "imaging/BoxReducer.h"
#include "imaging/DecodedPicture.h"
#include "imaging/ExifData.h"
#include "imaging/ImagingTexts.h"
#include "imaging/PictureTooLarge.h"

namespace {

// The library allocates the whole-image coefficient buffers of progressive
// files in memory; beyond this it fails cleanly instead of growing further.
// The album's decoder reserves what it needs first and refuses more than one
// picture may have, so the library's limit lies beyond that.
constexpr long PreviewMemoryLimit = 512L * 1024 * 1024;
constexpr long AlbumMemoryLimit = static_cast<long>(TMemoryBudget::MostForOne) + (64L << 20);
// A camera's progressive photo has about ten scans; thousands of them only
// hold a core.
constexpr int MostScans = 1000;
constexpr int RowsPerRead = 16;
constexpr int App1 = JPEG_APP0 + 1;
constexpr int App2 = JPEG_APP0 + 2;

// The data source: the picture file through TPictureSource, or bytes held in
// memory (Source null) handed out whole at the start. At its end it
// hands out an end marker without a warning and notes that it ran out. A scan
// that still needs bits then raises "premature end of data segment", while a
// file that lacks only its final end marker decodes completely.
struct TSourceManager {
  jpeg_source_mgr Pub;
  TPictureSource* Source;
  bool RanOut = false;
};

constexpr JOCTET EndMarker[2] = {0xFF, JPEG_EOI};

extern "C" {
static void InitSource(j_decompress_ptr) {}
static void TermSource(j_decompress_ptr) {}

static boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* manager = reinterpret_cast<TSourceManager*>(cinfo->src);
  auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
  std::size_t available = 0;
  const std::uint8_t* bytes = nullptr;
  if (manager->Source) try {
      bytes = manager->Source->Peek(available);
      manager->Source->Consume(available);
    } catch (...) {
      errors->Raised = std::current_exception();
    }
  if (errors->Raised) FailFromCallback(reinterpret_cast<j_common_ptr>(cinfo));
  if (available == 0) {
    manager->RanOut = true;
    bytes = EndMarker;
    available = sizeof EndMarker;
  }
  manager->Pub.next_input_byte = bytes;
  manager->Pub.bytes_in_buffer = available;
  return TRUE;
}

// Called by the library between its rows and scans: where a stop request and
// a file of endless scans end the decoding.
static void MonitorProgress(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
  if (const int signal = StopRequested()) {
    errors->Raised = std::make_exception_ptr(EStopped(signal));
  } else if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MostScans) {
    errors->Raised =
        std::make_exception_ptr(EJPEG(Format(MessageTexts::SJPEGTooManyScans, {std::to_string(MostScans)})));
  }
  if (errors->Raised) FailFromCallback(cinfo);
}

static void SkipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* manager = cinfo->src;
  while (count > static_cast<long>(manager->bytes_in_buffer)) {
    count -= static_cast<long>(manager->bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  if (count > 0) {
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= static_cast<std::size_t>(count);
  }
}
}  // extern "C"

// Everything the decoding touches lives here, in the caller's frame, so the
// library's jump out of a failure skips no destructor; the destructor frees
// the library's memory whether the decoding ended or failed.
struct TJpegState {
  jpeg_decompress_struct Info{};
  TJpegErrors Errors;
  TSourceManager Manager{};
  jpeg_progress_mgr Progress{};
  bool Created = false;
  std::optional<TBoxReducer> Reducer;
  std::vector<JSAMPLE> Rows;
  std::vector<JSAMPROW> RowPointers;
  std::vector<std::uint8_t> RgbRow;
  TMemoryBudget::TReservation Reservation;
  TDecodedPicture Picture;
  TJpegState() = default;
  TJpegState(const TJpegState&) = delete;
  TJpegState& operator=(const TJpegState&) = delete;
  ~TJpegState() {
    if (Created) jpeg_destroy_decompress(&Info);
  }
};

void UseSource(TJpegState& state, TPictureSource* source) {
  state.Manager.Pub.init_source = InitSource;
  state.Manager.Pub.fill_input_buffer = FillInputBuffer;
  state.Manager.Pub.skip_input_data = SkipInputData;
  state.Manager.Pub.resync_to_restart = jpeg_resync_to_restart;
  state.Manager.Pub.term_source = TermSource;
  state.Manager.Source = source;
  state.Info.src = &state.Manager.Pub;
}

void UseMemory(TJpegState& state, std::span<const std::uint8_t> bytes) {
  UseSource(state, nullptr);
  state.Manager.Pub.next_input_byte = bytes.data();
  state.Manager.Pub.bytes_in_buffer = bytes.size();
  if (bytes.empty()) ERREXIT(&state.Info, JERR_INPUT_EMPTY);
}

void SaveMarkers(jpeg_decompress_struct& info, TMetadataRule rule) {
  // APP1 always: the orientation is in it.
  jpeg_save_markers(&info, App1, 0xFFFF);
  jpeg_save_markers(&info, App2, 0xFFFF);
  if (rule != TMetadataRule::KeepAll) return;
  for (int n = 0; n < 16; ++n)
    if (JPEG_APP0 + n != App1 && JPEG_APP0 + n != App2) jpeg_save_markers(&info, JPEG_APP0 + n, 0xFFFF);
  jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
}

// The orientation comes from the first EXIF segment, as readers take it.
void CollectMarkers(TJpegState& state) {
  bool exifSeen = false;
  for (jpeg_saved_marker_ptr marker = state.Info.marker_list; marker; marker = marker->next) {
    const std::span<const std::uint8_t> data(marker->data, marker->data_length);
    if (marker->marker == App1 && !exifSeen && IsExifPayload(data)) {
      exifSeen = true;
      state.Picture.Orientation = ReadExifOrientation(data);
    }
    state.Picture.Markers.push_back({marker->marker, std::vector<std::uint8_t>(data.begin(), data.end())});
  }
}

bool IsCmyk(const jpeg_decompress_struct& info) {
  return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// The smallest scale M/8 whose output covers the result on both sides.
void ChooseScale(jpeg_decompress_struct& info, TPictureSize result) {
  info.scale_denom = 8;
  for (unsigned m = 1; m <= 8; ++m) {
    info.scale_num = m;
    jpeg_calc_output_dimensions(&info);
    if (static_cast<int>(info.output_width) >= result.Width && static_cast<int>(info.output_height) >= result.Height)
      return;
  }
}

// What a progressive file holds in memory while it is decoded: every
// component's coefficient blocks, 128 bytes each.
std::size_t CoefficientBytes(const jpeg_decompress_struct& info) {
  std::size_t bytes = 0;
  for (int i = 0; i < info.num_components; ++i) {
    const jpeg_component_info& component = info.comp_info[i];
    // Rounded up to whole MCUs, as the library allocates them.
    const std::size_t wide = std::size_t{component.width_in_blocks} + static_cast<std::size_t>(component.h_samp_factor);
    const std::size_t high =
        std::size_t{component.height_in_blocks} + static_cast<std::size_t>(component.v_samp_factor);
    bytes += wide * high * DCTSIZE2 * sizeof(JCOEF);
  }
  return bytes;
}

void SetUpOutput(TJpegState& state, const TDecodeRequest& request) {
  jpeg_decompress_struct& info = state.Info;
  const bool cmyk = IsCmyk(info);
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
  // A CMYK profile says nothing about the RGB the copy is made of.
  state.Picture.ProfileFits = !cmyk;
  const TPictureSize result = FitInBox(static_cast<int>(info.image_width), static_cast<int>(info.image_height),
                                       request.MaxSide, request.MaxSide);
  ChooseScale(info, result);
  const bool reduced = info.scale_num < 8;
  // The area filter averages what finer upsampling and the exact transform
  // would add; at full scale a web copy keeps both.
  info.dct_method = request.Fast || reduced ? JDCT_IFAST : JDCT_ISLOW;
  info.do_fancy_upsampling = request.Fast || reduced ? FALSE : TRUE;
  jpeg_calc_output_dimensions(&info);

  const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
  const int channels = grey ? 1 : 3;
  // The result's size comes from the full picture, so the scale changes no
  // rounding; the chosen scale covers it on both sides.
  state.Reducer.emplace(TPictureSize{width, height}, result, channels);
  state.Rows.resize(std::size_t{info.output_width} * static_cast<std::size_t>(info.output_components) * RowsPerRead);
  state.RowPointers.resize(RowsPerRead);
  for (int i = 0; i < RowsPerRead; ++i)
    state.RowPointers[static_cast<std::size_t>(i)] =
        state.Rows.data() +
        std::size_t{info.output_width} * static_cast<std::size_t>(info.output_components) * static_cast<std::size_t>(i);
  if (cmyk) state.RgbRow.resize(std::size_t{info.output_width} * 3);
}

// CMYK as Adobe applications store it is inverted (0 is full ink); plain CMYK
// is not. The thumbnails round the products; the preview has always cut them
// off, and keeps its pixels.
void CmykToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, std::size_t width, bool inverted, bool rounded = true) {
  const unsigned half = rounded ? 127 : 0;
  for (std::size_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    rgb[0] = static_cast<std::uint8_t>((c * k + half) / 255);
    rgb[1] = static_cast<std::uint8_t>((m * k + half) / 255);
    rgb[2] = static_cast<std::uint8_t>((y * k + half) / 255);
  }
}

void ReadRows(TJpegState& state) {
  jpeg_decompress_struct& info = state.Info;
  const bool cmyk = !state.RgbRow.empty();
  while (info.output_scanline < info.output_height) {
    const JDIMENSION count = jpeg_read_scanlines(&info, state.RowPointers.data(), RowsPerRead);
    for (JDIMENSION i = 0; i < count; ++i) {
      const JSAMPLE* row = state.RowPointers[i];
      if (cmyk) {
        CmykToRgb(row, state.RgbRow.data(), info.output_width, info.saw_Adobe_marker);
        row = state.RgbRow.data();
      }
      state.Reducer->AddRow(row);
    }
  }
}

// Called after setjmp: a failure may jump out of it.
void CreateDecompressor(TJpegState& state, long memoryLimit = PreviewMemoryLimit) {
  jpeg_create_decompress(&state.Info);
  state.Created = true;
  state.Info.mem->max_memory_to_use = memoryLimit;
}

void MonitorDecoding(TJpegState& state) {
  state.Progress.progress_monitor = MonitorProgress;
  state.Info.progress = &state.Progress;
}

// Runs the library under its error manager: false after a failure, with the
// reason in state.Errors.
bool RunDecoder(TJpegState& state, TPictureSource& source, const TDecodeRequest& request) {
  jpeg_decompress_struct& info = state.Info;
  info.err = UseJpegErrors(state.Errors, true);
  state.Errors.TolerateDataLoss = request.TolerateDamage;
  if (setjmp(state.Errors.Jump)) return false;
  CreateDecompressor(state, AlbumMemoryLimit);
  MonitorDecoding(state);
  UseSource(state, &source);
  SaveMarkers(info, request.Metadata);
  jpeg_read_header(&info, TRUE);
  state.Picture.StoredWidth = static_cast<int>(info.image_width);
  state.Picture.StoredHeight = static_cast<int>(info.image_height);
  CheckPictureSize(state.Picture.StoredWidth, state.Picture.StoredHeight);
  CollectMarkers(state);
  SetUpOutput(state, request);
  const bool multipleScans = jpeg_has_multiple_scans(&info);
  // A progressive file's coefficients are held whole while it is decoded.
  const std::size_t held = (multipleScans ? CoefficientBytes(info) : 0) +
                           ResultBytes(state.Reducer->ResultSize(), state.Picture.Orientation);
  state.Reservation = ReserveForDecode(held, state.Picture.StoredWidth, state.Picture.StoredHeight);
  jpeg_start_decompress(&info);
  ReadRows(state);
  jpeg_finish_decompress(&info);
  // A progressive file that ends early may still have had whole scans; it is
  // as damaged as one cut inside a scan.
  if (state.Manager.RanOut && multipleScans) WARNMS(&info, JWRN_JPEG_EOF);
  return true;
}

bool RunHeaderReader(TJpegState& state, TPictureSource& source) {
  jpeg_decompress_struct& info = state.Info;
  info.err = UseJpegErrors(state.Errors, true);
  if (setjmp(state.Errors.Jump)) return false;
  CreateDecompressor(state);
  UseSource(state, &source);
  jpeg_read_header(&info, TRUE);
  state.Picture.StoredWidth = static_cast<int>(info.image_width);
  state.Picture.StoredHeight = static_cast<int>(info.image_height);
  return true;
}

// The scaled decoding's rows go straight into the raster; CMYK through one
// row of its own.
void ReadRowsInto(TJpegState& state, TRaster& raster) {
  jpeg_decompress_struct& info = state.Info;
  const bool cmyk = IsCmyk(info);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW row = cmyk ? state.Rows.data() : raster.Row(y);
    jpeg_read_scanlines(&info, &row, 1);
    if (cmyk) CmykToRgb(row, raster.Row(y), info.output_width, info.saw_Adobe_marker, false);
  }
}

bool AllocateRaster(TJpegState& state, TRaster& raster) {
  try {
    raster = TRaster(static_cast<int>(state.Info.output_width), static_cast<int>(state.Info.output_height), 3);
    if (IsCmyk(state.Info)) state.Rows.resize(std::size_t{state.Info.output_width} * 4);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool RunScaledDecoder(TJpegState& state, std::span<const std::uint8_t> bytes, int scaleDenominator, long long maxPixels,
                      TScaledJpeg& result) {
  jpeg_decompress_struct& info = state.Info;
  info.err = UseJpegErrors(state.Errors, true);
  if (setjmp(state.Errors.Jump)) return false;
  CreateDecompressor(state);
  UseMemory(state, bytes);
  jpeg_save_markers(&info, App1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  const bool multipleScans = jpeg_has_multiple_scans(&info);
  result.StoredWidth = static_cast<int>(info.image_width);
  result.StoredHeight = static_cast<int>(info.image_height);
  CollectMarkers(state);
  result.Orientation = state.Picture.Orientation;
  info.out_color_space = IsCmyk(info) ? JCS_CMYK : JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(scaleDenominator);
  jpeg_calc_output_dimensions(&info);
  if (static_cast<long long>(info.output_width) * info.output_height > maxPixels) {
    result.TooLarge = true;
    return true;
  }
  if (!AllocateRaster(state, result.Raster)) ERREXIT1(&info, JERR_OUT_OF_MEMORY, 0);
  jpeg_start_decompress(&info);
  ReadRowsInto(state, result.Raster);
  jpeg_finish_decompress(&info);
  if (state.Manager.RanOut && multipleScans) ERREXIT(&info, JWRN_JPEG_EOF);
  return true;
}

}  // namespace

int ScaledJpegSide(int side, int scaleDenominator) { return (side + scaleDenominator - 1) / scaleDenominator; }

TScaledJpeg ReadJpegAtScale(std::span<const std::uint8_t> bytes, int scaleDenominator, long long maxPixels) {
  TJpegState state;
  TScaledJpeg result;
  if (!RunScaledDecoder(state, bytes, scaleDenominator, maxPixels, result)) {
    result.Raster = TRaster();
    result.LibraryError = state.Errors.Code;
  }
  return result;
}

TPictureSize ReadJpegSize(TPictureSource& source) {
  TJpegState state;
  if (!RunHeaderReader(state, source)) RaiseJpegFailure(state.Errors, MessageTexts::SJPEGDamaged);
  return {state.Picture.StoredWidth, state.Picture.StoredHeight};
}

TDecodedPicture ReadJpeg(TPictureSource& source, const TDecodeRequest& request) {
  TJpegState state;
  if (!RunDecoder(state, source, request)) RaiseJpegFailure(state.Errors, MessageTexts::SJPEGDamaged);
  if (state.Errors.DataLost) state.Picture.Damage = Format(MessageTexts::SJPEGDamaged, {state.Errors.DataLoss});
  state.Picture.Raster = state.Reducer->Take();
  state.Picture.Memory = std::move(state.Reservation);
  return std::move(state.Picture);
}
