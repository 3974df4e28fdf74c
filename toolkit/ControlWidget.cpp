#include "ControlWidget.h"

#include "Application.h"
#include "Control.h"

TControlWidget::TControlWidget(TControl* control, QWidget* parent) : QWidget(parent), FControl(control) {}

void TControlWidget::paintEvent(QPaintEvent* /*event*/) {
  if (!FControl) return;
  TControl* control = FControl;
  Application->Call([control] { control->PaintWidget(); });
}
