#pragma once
// One pass of libjpeg-turbo over a JPEG held in memory, decoding at one of
// the library's DCT scales (1/1, 1/2, 1/4, 1/8). A scaled pass still reads the
// whole entropy-coded stream, so it also proves the file is complete.
#include <QImage>
#include <cstddef>
#include <cstdint>

struct TJPEGFrame {
  int Width = 0;  // full size as stored, before orientation
  int Height = 0;
  int Orientation = 1;  // EXIF orientation, 1 to 8
  QImage Image;         // the stored picture at the requested scale, not turned
};

// Raises EJPEG "JPEG error #n" with the library's message code when the data
// is damaged or truncated, and EInvalidGraphic when the scaled picture would
// exceed MaxPicturePixels.
TJPEGFrame DecodeJPEG(const std::uint8_t* data, std::size_t size, int scaleDenominator);

// The output size of the library for a side at 1/denominator (rounded up).
int ScaledJPEGSide(int side, int scaleDenominator);
