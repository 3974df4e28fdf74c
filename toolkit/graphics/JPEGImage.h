#pragma once
// A JPEG picture. Loading keeps the compressed bytes and checks them by
// decoding at 1/8 scale, which reads the whole entropy-coded stream but
// allocates only an eighth of each side; that small picture is kept. Drawing
// into a box decodes at the smallest DCT scale that still covers the box, so a
// preview of a large photo costs about one 1/8 decode and never allocates the
// full-size picture. EXIF orientation is honoured: sizes and pixels are upright.
#include "toolkit/graphics/Graphic.h"

class TJPEGImage : public TGraphic {
  VELUMBRA_CLASS_NAME(TJPEGImage)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  int Width() const override;
  int Height() const override;
  void LoadFromFile(const std::string& fileName) override;  // "JPEG error #%d"
  // Shares the compressed bytes and the decoded pictures.
  std::unique_ptr<TGraphic> Clone() const override;
  QImage ImageForSize(int width, int height) const override;

  int Orientation() const;
  // The DCT scale denominator (1, 2, 4 or 8) used for a box of width x height.
  int ScaleDenominatorFor(int width, int height) const;

  // The smallest of 1/1, 1/2, 1/4, 1/8 whose output still covers the box;
  // 1 when even the full size does not. Sizes as stored, before orientation.
  static int CoveringScaleDenominator(int imageWidth, int imageHeight, int boxWidth, int boxHeight);

private:
  struct TData;
  QImage DecodedAt(int scaleDenominator) const;

  std::shared_ptr<TData> FData;
};
