#pragma once
// The inner widget of a framed container (a panel, the static text): the
// children's widgets live in it, so their positions count from the corner of
// the client area, inside the frame, and the frame is never painted over.
#include <QPointer>
#include <QWidget>
#include "toolkit/Geometry.h"

class TClientArea {
public:
  QWidget* Widget() const { return FWidget.data(); }
  // A transparent widget inside the frame widget; it shows what the frame
  // widget paints beneath it and passes the mouse on to it.
  void Create(QWidget* frameWidget);
  // The client rectangle in the frame widget's coordinates.
  void Place(const TRect& rect);

private:
  QPointer<QWidget> FWidget;
};
