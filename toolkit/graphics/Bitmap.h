#pragma once
// A device-independent bitmap held as a QImage. Loaded from BMP files, from the
// program's resources, or handed over by other code.
#include "toolkit/graphics/RasterGraphic.h"

class TBitmap : public TRasterGraphic {
  VELUMBRA_CLASS_NAME(TBitmap)

public:
  TBitmap() = default;
  explicit TBitmap(QImage image);

  static std::unique_ptr<TGraphic> NewInstance();
  void LoadFromFile(const std::string& fileName) override;  // "Bitmap image is not valid"
  std::unique_ptr<TGraphic> Clone() const override;

  // Takes over a picture, releasing the one held before (the handle of a
  // bitmap loaded from resources). A null image leaves the bitmap empty.
  using TRasterGraphic::SetImage;
};
