#pragma once
// JPEG fixtures made in memory with libjpeg, from rows of samples, for the
// tests of every layer that reads JPEG pictures.
#include <cstdint>
#include <string>
#include <vector>

// What the samples are and how the file stores them. CMYK is written with
// the Adobe segment, its samples inverted as Adobe applications store them.
enum class TJpegSamples { Rgb, Grey, Cmyk, CmykAsYcck };

struct TJpegSegment {
  int Code = 0;  // the marker, APP0 to APP15 or COM
  std::vector<std::uint8_t> Data;
};

struct TJpegFixture {
  int Width = 0;
  int Height = 0;
  TJpegSamples Samples = TJpegSamples::Rgb;
  std::vector<std::uint8_t> Pixels;  // 1, 3 or 4 samples a pixel, rows top to bottom
  int Quality = 95;
  bool Progressive = false;
  std::vector<TJpegSegment> Segments;  // written after the JFIF or Adobe header
};

// The file's bytes.
std::string JpegFromSamples(const TJpegFixture& fixture);
