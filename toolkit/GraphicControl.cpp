#include "toolkit/GraphicControl.h"

#include <QWidget>
#include "toolkit/WinApi.h"
#include "toolkit/WinControl.h"

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>(&FBuffer.Image())) {}

TGraphicControl::~TGraphicControl() = default;

// The image starts transparent, so what the control does not paint shows its
// parent.
void TGraphicControl::PaintControl(bool erase) {
  const bool fresh = FBuffer.Fit(std::max(Width(), 0), std::max(Height(), 0), PaintRatio());
  QImage& image = FBuffer.Image();
  if (image.isNull()) return;
  if (fresh || erase) image.fill(Qt::transparent);
  FCanvas->Font().Assign(Font());
  Paint();
}

// Controls without a window lie below their windowed siblings and, among
// themselves, in the order they were made: each goes just under the lowest
// windowed sibling, so a bevel made after a picture is drawn over it.
void TGraphicControl::WidgetCreated() {
  QWidget* parent = Widget()->parentWidget();
  if (!parent) return;
  for (QObject* child : parent->children()) {
    auto* sibling = qobject_cast<QWidget*>(child);
    if (sibling && sibling != Widget() && dynamic_cast<TWinControl*>(FindControl(sibling))) {
      Widget()->stackUnder(sibling);
      return;
    }
  }
  Widget()->raise();
}
