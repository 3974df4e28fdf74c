#pragma once
// A picture whose decoding would need more memory than one picture may have
// (TMemoryBudget::MostForOne), or that has more pixels than any picture may
// (MaxPicturePixels). It is refused before anything is allocated; it is not
// damaged, so the album can tell it apart and go on.
#include <cstddef>
#include <string_view>

#include "base/Exceptions.h"
#include "base/MemoryBudget.h"

class EPictureTooLarge : public EInvalidGraphic {
public:
  EPictureTooLarge(int width, int height);
  // Beyond the pixel limit, whatever memory it would need.
  static EPictureTooLarge BeyondPixelLimit(int width, int height);

private:
  EPictureTooLarge(std::string_view text, int width, int height);
};

// Takes `bytes` from the shared budget for a picture of width x height, or
// raises EPictureTooLarge when they are more than one picture may have.
TMemoryBudget::TReservation ReserveForDecode(std::size_t bytes, int width, int height);
