/*
 * Computes raster memory at three bytes per pixel and enforces the pixel limit.
 */
#include "imaging/DecodedPicture.h"

#include "imaging/PictureTooLarge.h"

std::size_t ResultBytes(TPictureSize result, int orientation) {
  const std::size_t bytes = static_cast<std::size_t>(result.Width) * static_cast<std::size_t>(result.Height) * 3;
  return orientation >= 2 && orientation <= 8 ? 2 * bytes : bytes;
}

void CheckPictureSize(int width, int height) {
  // Widened before multiplying, as an int product could overflow; exactly 16384 x 16384 still
  // passes.
  if (static_cast<long long>(width) * height > MaxPicturePixels)
    throw EPictureTooLarge::BeyondPixelLimit(width, height);
}
