/*
 * Compresses raw samples into a complete JPEG held in memory. Two helpers map the sample kind to
 * libjpeg's channel count and input colour space; the public function then drives the compressor
 * in the order libjpeg demands: settings, start, extra markers, scanlines, finish.
 */
#include "tests/support/JpegFixture.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

int Components(TJpegSamples samples) {
  return samples == TJpegSamples::Grey ? 1 : samples == TJpegSamples::Rgb ? 3 : 4;
}

J_COLOR_SPACE ColourSpace(TJpegSamples samples) {
  return samples == TJpegSamples::Grey ? JCS_GRAYSCALE : samples == TJpegSamples::Rgb ? JCS_RGB : JCS_CMYK;
}

}  // namespace

std::string JpegFromSamples(const TJpegFixture& fixture) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(fixture.Width);
  info.image_height = static_cast<JDIMENSION>(fixture.Height);
  info.input_components = Components(fixture.Samples);
  info.in_color_space = ColourSpace(fixture.Samples);
  jpeg_set_defaults(&info);
  // Has to follow jpeg_set_defaults, which chooses the stored colour space itself, for CMYK input
  // plain CMYK.
  if (fixture.Samples == TJpegSamples::CmykAsYcck) jpeg_set_colorspace(&info, JCS_YCCK);
  jpeg_set_quality(&info, fixture.Quality, TRUE);
  if (fixture.Progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  for (const TJpegSegment& segment : fixture.Segments)
    jpeg_write_marker(&info, segment.Code, segment.Data.data(), static_cast<unsigned>(segment.Data.size()));
  const std::size_t rowBytes =
      static_cast<std::size_t>(fixture.Width) * static_cast<std::size_t>(info.input_components);
  while (info.next_scanline < info.image_height) {
    // libjpeg advances next_scanline itself. An RGB picture 5 wide has rows of 15 bytes, so row 2
    // starts at byte 30.
    JSAMPROW rows[1] = {const_cast<JSAMPLE*>(fixture.Pixels.data() + rowBytes * info.next_scanline)};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The copy comes before the free: jpeg_mem_dest's buffer belongs to the caller, even after the
  // destroy.
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}
