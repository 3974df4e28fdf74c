#include "imaging/PictureTooLarge.h"

#include <string>

#include "imaging/ImagingTexts.h"

EPictureTooLarge::EPictureTooLarge(int width, int height)
    : EInvalidGraphic(Format(MessageTexts::SImageTooLargeToDecode, {std::to_string(width), std::to_string(height)})) {}

TMemoryBudget::TReservation ReserveForDecode(std::size_t bytes, int width, int height) {
  if (bytes > TMemoryBudget::MostForOne) throw EPictureTooLarge(width, height);
  return TMemoryBudget::TReservation(TMemoryBudget::Shared(), bytes);
}
