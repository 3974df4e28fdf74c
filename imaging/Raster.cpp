/*
 * Works on rasters of interleaved 8-bit samples: turns a stored picture upright, blends RGBA rows
 * onto white and reverses the order of rows. ApplyOrientation returns a new raster, while FlipRows
 * changes the one it is given.
 */
#include "imaging/Raster.h"

#include <algorithm>
#include <cstring>

TRaster::TRaster(int width, int height, int channels)
    : Width(width),
      Height(height),
      Channels(channels),
      Samples(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels)) {
}

bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

namespace {

// Where the upright pixel (x, y) comes from in the stored picture of width w
// and height h, for each orientation (upright width and height are swapped
// for 5 to 8).
struct TSourceOf {
  int X;
  int Y;
};

// Maps backwards, from target to source, so each upright pixel is written exactly once. With
// orientation 6 and 4 x 3 stored, upright (0, 0) comes from (0, 2), the lower left corner.
TSourceOf StoredPixel(int orientation, int x, int y, int w, int h) {
  switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {y, h - 1 - x};
    case 7: return {w - 1 - y, h - 1 - x};
    case 8: return {w - 1 - y, x};
    default: return {x, y};
  }
}

}  // namespace

TRaster ApplyOrientation(const TRaster& stored, int orientation) {
  // 1 and values outside the EXIF range give an unchanged copy.
  if (orientation < 2 || orientation > 8) return stored;
  const bool swap = OrientationSwapsSides(orientation);
  TRaster upright(swap ? stored.Height : stored.Width, swap ? stored.Width : stored.Height, stored.Channels);
  const std::size_t channels = static_cast<std::size_t>(stored.Channels);
  for (int y = 0; y < upright.Height; ++y) {
    std::uint8_t* out = upright.Row(y);
    for (int x = 0; x < upright.Width; ++x, out += channels) {
      const TSourceOf from = StoredPixel(orientation, x, y, stored.Width, stored.Height);
      std::memcpy(out, stored.Row(from.Y) + static_cast<std::size_t>(from.X) * channels, channels);
    }
  }
  return upright;
}

void CompositeOntoWhite(const std::uint8_t* rgba, std::uint8_t* rgb, int width) {
  for (int x = 0; x < width; ++x, rgba += 4, rgb += 3) {
    // Adding 127 rounds to the nearest value. Black at alpha 128 gives (0 + 32385 + 127) / 255 =
    // 127, and alpha 255 returns the colour exactly.
    const unsigned alpha = rgba[3], white = 255 * (255 - alpha);
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<std::uint8_t>((rgba[c] * alpha + white + 127) / 255);
  }
}

void FlipRows(TRaster& raster) {
  // The middle row of an odd height stays put, and an empty raster ends the loop at once.
  for (int top = 0, bottom = raster.Height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(raster.Row(top), raster.Row(top) + raster.RowBytes(), raster.Row(bottom));
}
