#pragma once
// A picture box: a graphic named by what it shows (its AccessibleName), with
// the size and place of the picture in it.
#include "toolkit/accessibility/AccessibleControl.h"

class TAccessibleGraphic : public TAccessibleControl, public QAccessibleImageInterface {
public:
  explicit TAccessibleGraphic(QWidget* node);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString imageDescription() const override;
  QSize imageSize() const override;
  QPoint imagePosition() const override;
};
