#pragma once
// A picture decoded whole into one image when it is loaded. Its size is the
// image's, and a box of any size gets the image itself: the caller scales it.
// The bitmap and the GIF, SGI, Autodesk and library-read pictures are such.
#include <utility>

#include "toolkit/graphics/Graphic.h"

class TRasterGraphic : public TGraphic {
public:
  int Width() const override { return FImage.width(); }
  int Height() const override { return FImage.height(); }
  QImage ImageForSize(int, int) const override { return FImage; }

  const QImage& Image() const { return FImage; }

protected:
  TRasterGraphic() = default;
  explicit TRasterGraphic(QImage image) : FImage(std::move(image)) {}

  // Takes over a decoded picture, releasing the one held before.
  void SetImage(QImage image) { FImage = std::move(image); }

private:
  QImage FImage;
};
