#pragma once
// Pictures read through the optional outside library NViewLib.dll (the "jpg",
// "gif", "pcx" and "tga" files it was registered for).
#include "Graphic.h"

class TExtraGraphic : public TGraphic {
  VELUMBRA_CLASS_NAME(TExtraGraphic)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  int Width() const override { return FImage.width(); }
  int Height() const override { return FImage.height(); }
  // "The picture library cannot read %s" when the library returns no picture
  // (or is not loaded).
  void LoadFromFile(const std::string& fileName) override;
  std::unique_ptr<TGraphic> Clone() const override;
  QImage ImageForSize(int width, int height) const override;

  const QImage& Image() const { return FImage; }

private:
  QImage FImage;
};
