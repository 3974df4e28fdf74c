#pragma once
// Silicon Graphics images (.bw, .rgb, .rgba, .sgi): 8 bits per channel, one
// to four channels (grey, grey and alpha, RGB, RGBA), stored verbatim or
// run-length encoded, rows from the bottom up.
#include "toolkit/graphics/RasterGraphic.h"

class TSGIGraphic : public TRasterGraphic {
  VELUMBRA_CLASS_NAME(TSGIGraphic)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  void LoadFromFile(const std::string& fileName) override;  // "SGI image is not valid"
  std::unique_ptr<TGraphic> Clone() const override;
};
