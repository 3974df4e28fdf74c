#pragma once
// Silicon Graphics images (.bw, .rgb, .rgba, .sgi): 8 bits per channel, one
// to four channels (grey, grey and alpha, RGB, RGBA), stored verbatim or
// run-length encoded, rows from the bottom up.
#include "Graphic.h"

class TSGIGraphic : public TGraphic {
  VELUMBRA_CLASS_NAME(TSGIGraphic)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  int Width() const override { return FImage.width(); }
  int Height() const override { return FImage.height(); }
  void LoadFromFile(const std::string& fileName) override;  // "SGI image is not valid"
  std::unique_ptr<TGraphic> Clone() const override;
  QImage ImageForSize(int width, int height) const override;

  const QImage& Image() const { return FImage; }

private:
  QImage FImage;
};
