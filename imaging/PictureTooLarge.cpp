/*
 * Builds the errors for refused pictures, with their width and height in the text, and makes the
 * memory reservation for a decoding.
 */
#include "imaging/PictureTooLarge.h"

#include <string>

#include "imaging/ImagingTexts.h"

EPictureTooLarge::EPictureTooLarge(std::string_view text, int width, int height)
    : EInvalidGraphic(Format(text, {std::to_string(width), std::to_string(height)})) {}

EPictureTooLarge::EPictureTooLarge(int width, int height)
    : EPictureTooLarge(MessageTexts::SImageTooLargeToDecode, width, height) {}

EPictureTooLarge EPictureTooLarge::BeyondPixelLimit(int width, int height) {
  return EPictureTooLarge(MessageTexts::SImagePictureTooLarge, width, height);
}

TMemoryBudget::TReservation ReserveForDecode(std::size_t bytes, int width, int height) {
  // Tested before the shared budget is touched; exactly MostForOne bytes still pass.
  if (bytes > TMemoryBudget::MostForOne) throw EPictureTooLarge(width, height);
  return TMemoryBudget::TReservation(TMemoryBudget::Shared(), bytes);
}
