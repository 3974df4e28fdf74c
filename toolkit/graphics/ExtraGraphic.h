#pragma once
// Pictures read through the optional outside library NViewLib.dll (the "jpg",
// "gif", "pcx" and "tga" files it was registered for).
#include "toolkit/graphics/RasterGraphic.h"

class TExtraGraphic : public TRasterGraphic {
  VELUMBRA_CLASS_NAME(TExtraGraphic)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  // "The picture library cannot read %s" when the library returns no picture
  // (or is not loaded).
  void LoadFromFile(const std::string& fileName) override;
  std::unique_ptr<TGraphic> Clone() const override;
};
