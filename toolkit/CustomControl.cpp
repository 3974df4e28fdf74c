#include "toolkit/CustomControl.h"

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>(&FImage)) {}

TCustomControl::~TCustomControl() = default;

// A new size starts from a clean image in the control's colour; otherwise the
// image keeps what was painted before unless erasing was asked for.
void TCustomControl::PaintControl(bool erase) {
  const int width = std::max(Width(), 0);
  const int height = std::max(Height(), 0);
  const bool resized = FImage.width() != width || FImage.height() != height;
  if (resized) FImage = QImage(width, height, QImage::Format_RGB32);
  if (FImage.isNull()) return;
  if (resized || erase) FImage.fill(ColorToQRgb(Color()));
  FCanvas->Font().Assign(Font());
  Paint();
}
