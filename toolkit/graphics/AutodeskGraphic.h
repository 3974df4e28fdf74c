#pragma once
// Autodesk Animator cels and pictures (.cel, .pic): a 32-byte header, a
// 256-colour palette of 6-bit VGA levels and 8-bit pixels, rows from the top.
#include "toolkit/graphics/RasterGraphic.h"

class TAutodeskGraphic : public TRasterGraphic {
  VELUMBRA_CLASS_NAME(TAutodeskGraphic)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  void LoadFromFile(const std::string& fileName) override;  // "Autodesk image is not valid"
  std::unique_ptr<TGraphic> Clone() const override;
};
