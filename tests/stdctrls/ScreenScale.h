#pragma once
// For the tests that run at 100 % and again on a screen scaled to 150 % and
// 200 % (QT_SCALE_FACTOR, the suites named "...AtScreenScale"): the screen's
// scale and the colours in a part of a painted image.
#include <QGuiApplication>
#include <QImage>
#include <set>
#include "toolkit/DeviceScale.h"

inline TDeviceScale ScreenScale() { return TDeviceScale(qGuiApp->devicePixelRatio()); }

// The colours of the device pixels in the rectangle, but the one given.
inline std::set<QRgb> ColoursIn(const QImage& image, const TRect& device, QRgb except) {
  std::set<QRgb> colours;
  for (int y = std::max(device.Top, 0); y < std::min(device.Bottom, image.height()); ++y)
    for (int x = std::max(device.Left, 0); x < std::min(device.Right, image.width()); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != (except & 0xFFFFFFu)) colours.insert(image.pixel(x, y) | 0xFF000000u);
  return colours;
}
