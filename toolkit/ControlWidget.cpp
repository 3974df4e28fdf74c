/*
 * Leaves all drawing to the control, run through the application's Call, and draws nothing once
 * the control is detached.
 */
#include "toolkit/ControlWidget.h"

#include "toolkit/Application.h"
#include "toolkit/Control.h"

TControlWidget::TControlWidget(TControl* control, QWidget* parent) : QWidget(parent), FControl(control) {}

void TControlWidget::paintEvent(QPaintEvent* /*event*/) {
  if (!FControl) return;
  TControl* control = FControl;
  Application->Call([control] { control->PaintWidget(); });
}
