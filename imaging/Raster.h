#pragma once
// A decoded picture in memory: rows of 8-bit samples, one (grey) or three
// (red, green, blue) per pixel, top row first, no padding.
#include <cstddef>
#include <cstdint>
#include <vector>

struct TRaster {
  int Width = 0;
  int Height = 0;
  int Channels = 3;
  std::vector<std::uint8_t> Samples;

  TRaster() = default;
  TRaster(int width, int height, int channels);

  std::size_t RowBytes() const { return static_cast<std::size_t>(Width) * static_cast<std::size_t>(Channels); }
  std::uint8_t* Row(int y) { return Samples.data() + RowBytes() * static_cast<std::size_t>(y); }
  const std::uint8_t* Row(int y) const { return Samples.data() + RowBytes() * static_cast<std::size_t>(y); }
};

// The EXIF orientations, 1 to 8: how the stored picture must be mirrored and
// turned to stand upright. 1 is upright already; 5 to 8 swap width and height.
bool OrientationSwapsSides(int orientation);

// The upright picture of one stored with the given orientation.
TRaster ApplyOrientation(const TRaster& stored, int orientation);

// A row of red, green, blue and alpha as red, green and blue over white.
void CompositeOntoWhite(const std::uint8_t* rgba, std::uint8_t* rgb, int width);

// The picture upside down: for pictures whose rows are stored bottom row first.
void FlipRows(TRaster& raster);
