#pragma once
// The image a self-drawn control paints itself into: as many device pixels as
// its widget covers on the screen, marked with their device pixel ratio, so
// the control's canvas draws in the layer's pixels and the widget shows the
// image at its own size, one image pixel on one screen pixel.
#include <QImage>

class TPaintBuffer {
public:
  explicit TPaintBuffer(QImage::Format format) : FFormat(format) {}

  QImage& Image() { return FImage; }
  const QImage& Image() const { return FImage; }

  // Whether the image covers width x height pixels at the ratio.
  bool Fits(int width, int height, double ratio) const;
  // Makes it so; true when the image was made anew (its pixels are then
  // undefined).
  bool Fit(int width, int height, double ratio);

private:
  QImage::Format FFormat;
  QImage FImage;
};
