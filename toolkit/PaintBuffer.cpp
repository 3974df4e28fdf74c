#include "toolkit/PaintBuffer.h"

#include "toolkit/DeviceScale.h"

bool TPaintBuffer::Fits(int width, int height, double ratio) const {
  const TDeviceScale scale(ratio);
  return FImage.size() == scale.BufferSize(width, height) && FImage.devicePixelRatio() == scale.Ratio();
}

bool TPaintBuffer::Fit(int width, int height, double ratio) {
  if (Fits(width, height, ratio)) return false;
  const TDeviceScale scale(ratio);
  FImage = QImage(scale.BufferSize(width, height), FFormat);
  FImage.setDevicePixelRatio(scale.Ratio());
  return true;
}
