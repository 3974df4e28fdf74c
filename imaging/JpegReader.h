#pragma once
// JPEG pictures through libjpeg-turbo: decoded at the smallest of the
// library's scales M/8 whose output still covers the requested size, row by
// row into the area filter, so a 50-megapixel photo is never held whole.
// Baseline and progressive, grey, YCbCr and RGB, CMYK and YCCK (the inverted
// form Adobe applications write, too). A damaged file raises EJPEG with the
// library's description of the damage.
#include <cstdint>
#include <span>

#include "imaging/BoxReducer.h"
#include "imaging/PictureSource.h"
#include "imaging/Raster.h"

struct TDecodedPicture;
struct TDecodeRequest;

TDecodedPicture ReadJpeg(TPictureSource& source, const TDecodeRequest& request);

// The picture's size as stored, from its header alone.
TPictureSize ReadJpegSize(TPictureSource& source);

// A JPEG held in memory, decoded whole at 1/scaleDenominator of each side (1,
// 2, 4 or 8, the library's DCT scales) with its exact transform and smooth
// upsampling, as a preview draws it. A scaled pass still reads the whole
// entropy-coded stream, so it also proves the data complete. Failures are
// reported, not raised, so that a front end can word them itself.
struct TScaledJpeg {
  int StoredWidth = 0;  // as stored, before orientation
  int StoredHeight = 0;
  int Orientation = 1;    // from the first EXIF segment
  TRaster Raster;         // RGB at the scale, as stored (not turned)
  int LibraryError = 0;   // the library's message code of damaged or truncated data
  bool TooLarge = false;  // the scaled picture has more than the allowed pixels
};
TScaledJpeg ReadJpegAtScale(std::span<const std::uint8_t> bytes, int scaleDenominator, long long maxPixels);

// The library's output size of a side at 1/scaleDenominator (rounded up).
int ScaledJpegSide(int side, int scaleDenominator);
