#pragma once
// Autodesk Animator cels and pictures (.cel, .pic): a 32-byte header, a
// 256-colour palette of 6-bit VGA levels and 8-bit pixels, rows from the top.
#include "Graphic.h"

class TAutodeskGraphic : public TGraphic {
  VELUMBRA_CLASS_NAME(TAutodeskGraphic)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  int Width() const override { return FImage.width(); }
  int Height() const override { return FImage.height(); }
  void LoadFromFile(const std::string& fileName) override;  // "Autodesk image is not valid"
  std::unique_ptr<TGraphic> Clone() const override;
  QImage ImageForSize(int width, int height) const override;

  const QImage& Image() const { return FImage; }

private:
  QImage FImage;
};
