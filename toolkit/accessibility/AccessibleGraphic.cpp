/*
 * Adds Qt's image interface to the common control node, answering from the picture the box holds
 * at that moment.
 */
#include "toolkit/accessibility/AccessibleGraphic.h"

#include "toolkit/graphics/Graphic.h"
#include "toolkit/stdctrls/Image.h"

TAccessibleGraphic::TAccessibleGraphic(QWidget* node) : TAccessibleControl(node, QAccessible::Graphic, false) {}

// The cast to the second base must happen here, because a void pointer can no longer be adjusted
// to it later.
void* TAccessibleGraphic::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
  return TAccessibleControl::interface_cast(type);
}

QString TAccessibleGraphic::imageDescription() const { return text(QAccessible::Name); }

// A stretched picture fills the box; otherwise it shows at its own size.
QSize TAccessibleGraphic::imageSize() const {
  auto* image = dynamic_cast<TImage*>(Control());
  const TGraphic* graphic = image ? image->Picture().Graphic() : nullptr;
  if (!graphic || graphic->Empty()) return {};
  if (image->Stretch()) return QSize(image->Width(), image->Height());
  // Clipped to the box: a 200x50 picture in a 100x80 box gives 100x50.
  return QSize(std::min(graphic->Width(), image->Width()), std::min(graphic->Height(), image->Height()));
}

QPoint TAccessibleGraphic::imagePosition() const { return rect().topLeft(); }
