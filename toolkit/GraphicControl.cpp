#include "toolkit/GraphicControl.h"

#include <QWidget>
#include "toolkit/WinApi.h"
#include "toolkit/WinControl.h"

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TCanvas>(&FImage)) {}

TGraphicControl::~TGraphicControl() = default;

// The image starts transparent, so what the control does not paint shows its
// parent.
void TGraphicControl::PaintControl(bool erase) {
  const int width = std::max(Width(), 0);
  const int height = std::max(Height(), 0);
  const bool resized = FImage.width() != width || FImage.height() != height;
  if (resized) FImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (FImage.isNull()) return;
  if (resized || erase) FImage.fill(Qt::transparent);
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
