#pragma once
// What the JPEG reader and writer share: the error manager through which
// libjpeg reports. The library is C and reports by calling back; the call
// back notes the message and jumps out to the caller's setjmp, which then
// raises the exception in C++ after the library's frames are gone.
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include <jpeglib.h>

struct TJpegErrors {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = {};
  int Code = 0;  // the library's message code of the failure
  // An exception from our own callbacks (reading or writing the file), to be
  // raised once the library's frames are left.
  std::exception_ptr Raised;
  // With TolerateDataLoss (set after UseJpegErrors), a warning that means lost
  // picture data is noted here instead of ending the work: the library fills
  // the gap with grey.
  bool TolerateDataLoss = false;
  bool DataLost = false;
  char DataLoss[JMSG_LENGTH_MAX] = {};
};

// Sets up the error manager of a (de)compressor; call before creating it.
// With `dataLossIsError`, the warnings that mean lost picture data end the
// work like errors.
jpeg_error_mgr* UseJpegErrors(TJpegErrors& errors, bool dataLossIsError);

// Ends the library's work from one of our callbacks once it has put the C++
// exception in TJpegErrors::Raised; the caller raises it after the jump. It
// takes no C++ object, so the jump skips no destructor.
[[noreturn]] void FailFromCallback(j_common_ptr cinfo);

// After the jump: the noted exception, or an EJPEG made from the format (with
// one "%s") and the library's message.
[[noreturn]] void RaiseJpegFailure(const TJpegErrors& errors, std::string_view format);
