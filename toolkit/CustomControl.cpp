#include "toolkit/CustomControl.h"

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>(&FBuffer.Image())) {}

TCustomControl::~TCustomControl() = default;

// A new size or device pixel ratio starts from a clean image in the control's
// colour; otherwise the image keeps what was painted before unless erasing
// was asked for.
void TCustomControl::PaintControl(bool erase) {
  const bool fresh = FBuffer.Fit(std::max(Width(), 0), std::max(Height(), 0), PaintRatio());
  QImage& image = FBuffer.Image();
  if (image.isNull()) return;
  if (fresh || erase) image.fill(ColorToQRgb(Color()));
  FCanvas->Font().Assign(Font());
  Paint();
}
