#include "toolkit/DeviceScale.h"

#include <algorithm>
#include <cmath>

TDeviceScale::TDeviceScale(double ratio) : FRatio(ratio > 0 ? ratio : 1.0) {}

int TDeviceScale::Edge(int logical) const { return static_cast<int>(std::lround(logical * FRatio)); }

TRect TDeviceScale::Rect(const TRect& logical) const {
  return {Edge(logical.Left), Edge(logical.Top), Edge(logical.Right), Edge(logical.Bottom)};
}

int TDeviceScale::LineWidth(int logical) const { return std::max(1, Edge(logical)); }

int TDeviceScale::Centre(int logical) const { return static_cast<int>(std::floor((logical + 0.5) * FRatio)); }

// A ratio such as 1.25 times a whole size is exact in binary, so only a real
// fraction rounds up.
QSize TDeviceScale::BufferSize(int width, int height) const {
  auto cover = [this](int logical) { return static_cast<int>(std::ceil(std::max(logical, 0) * FRatio - 1e-9)); };
  return {cover(width), cover(height)};
}
