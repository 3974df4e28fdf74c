#pragma once
// A Windows icon (.ico). All images of the file are kept; the natural size is
// the largest, and a small box gets the smallest image that still covers it.
#include <vector>

#include "toolkit/graphics/Graphic.h"

class TIcon : public TGraphic {
  VELUMBRA_CLASS_NAME(TIcon)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  int Width() const override;
  int Height() const override;
  void LoadFromFile(const std::string& fileName) override;  // "Icon image is not valid"
  std::unique_ptr<TGraphic> Clone() const override;
  QImage ImageForSize(int width, int height) const override;

  // The images from the smallest to the largest.
  const std::vector<QImage>& Images() const { return FImages; }

private:
  std::vector<QImage> FImages;
};
