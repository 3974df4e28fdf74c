#include "imaging/JpegLibrary.h"

// After jpeglib.h, whose configuration turns on the arithmetic-coding codes.
#include <jerror.h>

#include "base/Exceptions.h"
#include "base/MessageTexts.h"

namespace {

// Warnings that mean picture data is missing or corrupt. The library would
// fill the gap with grey and go on; a damaged photo is an error here.
constexpr J_MESSAGE_CODE DataLossWarnings[] = {
    JWRN_JPEG_EOF, JWRN_HIT_MARKER, JWRN_HUFF_BAD_CODE, JWRN_MUST_RESYNC, JWRN_ARITH_BAD_CODE,
};

bool IsDataLossWarning(int code) {
  for (const J_MESSAGE_CODE warning : DataLossWarnings)
    if (code == warning) return true;
  return false;
}

extern "C" {
static void ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
  errors->Code = errors->Pub.msg_code;
  if (!errors->Raised) errors->Pub.format_message(cinfo, errors->Message);
  std::longjmp(errors->Jump, 1);
}

static void EmitWarningAsError(j_common_ptr cinfo, int level) {
  if (level >= 0 || !IsDataLossWarning(cinfo->err->msg_code)) return;
  auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
  if (!errors->TolerateDataLoss) ErrorExit(cinfo);
  if (!errors->DataLost) errors->Pub.format_message(cinfo, errors->DataLoss);
  errors->DataLost = true;
}

static void EmitNothing(j_common_ptr, int) {}
static void OutputNothing(j_common_ptr) {}
}  // extern "C"

}  // namespace

jpeg_error_mgr* UseJpegErrors(TJpegErrors& errors, bool dataLossIsError) {
  jpeg_std_error(&errors.Pub);
  errors.Pub.error_exit = ErrorExit;
  errors.Pub.emit_message = dataLossIsError ? EmitWarningAsError : EmitNothing;
  errors.Pub.output_message = OutputNothing;
  return &errors.Pub;
}

void FailFromCallback(j_common_ptr cinfo) {
  ErrorExit(cinfo);
  std::terminate();  // not reached: ErrorExit jumps
}

void RaiseJpegFailure(const TJpegErrors& errors, std::string_view format) {
  if (errors.Raised) std::rethrow_exception(errors.Raised);
  throw EJPEG(Format(format, {errors.Message}));
}
