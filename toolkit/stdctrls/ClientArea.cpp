/*
 * Makes the inner widget as a child of the frame widget and positions it; Place does nothing
 * before Create.
 */
#include "toolkit/stdctrls/ClientArea.h"

#include <algorithm>

void TClientArea::Create(QWidget* frameWidget) {
  FWidget = new QWidget(frameWidget);
  FWidget->setFocusPolicy(Qt::NoFocus);
  FWidget->setMouseTracking(true);
  FWidget->show();
}

void TClientArea::Place(const TRect& rect) {
  // A frame wider than its control gives a negative size, which becomes 0.
  if (FWidget) FWidget->setGeometry(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
}
