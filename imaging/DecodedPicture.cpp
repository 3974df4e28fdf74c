#include "imaging/DecodedPicture.h"

#include <string>

#include "base/Exceptions.h"
#include "imaging/ImagingTexts.h"

void CheckPictureSize(int width, int height) {
  if (static_cast<long long>(width) * height > MaxPicturePixels)
    throw EInvalidGraphic(Format(MessageTexts::SImagePictureTooLarge, {std::to_string(width), std::to_string(height)}));
}
