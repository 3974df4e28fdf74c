#pragma once
// A GIF picture: the first image of the file, placed on the logical screen,
// with its transparent colour (if any) transparent. Animation is not played.
#include "toolkit/graphics/RasterGraphic.h"

class TGIFImage : public TRasterGraphic {
  VELUMBRA_CLASS_NAME(TGIFImage)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  // "Unknown GIF version" when the data does not begin like a GIF, "GIF image
  // is not valid" for damaged or truncated data.
  void LoadFromFile(const std::string& fileName) override;
  std::unique_ptr<TGraphic> Clone() const override;
};
