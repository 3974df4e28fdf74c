/*
 * Expands a grey or three-channel raster into a 32-bit Qt image row by row; the caller has to test
 * the result for a null image.
 */
#include "toolkit/graphics/RasterImage.h"

QImage ImageFromRaster(const TRaster& raster) {
  QImage image(raster.Width, raster.Height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  const bool grey = raster.Channels == 1;
  for (int y = 0; y < raster.Height; ++y) {
    const std::uint8_t* in = raster.Row(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < raster.Width; ++x, in += raster.Channels)
      out[x] = grey ? qRgb(in[0], in[0], in[0]) : qRgb(in[0], in[1], in[2]);
  }
  return image;
}
