#pragma once
// Where a drawing in the layer's pixels lands on a buffer of device pixels at
// a device pixel ratio (2 on a screen scaled to 200 %). An edge at x lies at
// round(x * ratio), so rectangles that touch still touch and nothing is drawn
// twice; a line w pixels wide is round(w * ratio) device pixels, at least one.
// At ratio 1 every coordinate stays as it is.
#include <QSize>
#include "toolkit/Geometry.h"

class TDeviceScale {
public:
  explicit TDeviceScale(double ratio = 1.0);

  double Ratio() const { return FRatio; }
  bool IsUnit() const { return FRatio == 1.0; }

  int Edge(int logical) const;
  TRect Rect(const TRect& logical) const;
  int LineWidth(int logical) const;
  // The device pixel under the centre of a pixel.
  int Centre(int logical) const;
  // The buffer that covers width x height pixels whole.
  QSize BufferSize(int width, int height) const;

private:
  double FRatio;
};
