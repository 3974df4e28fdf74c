/*
 * Pushes a control's look onto its widget once; a later change to the control needs another call.
 */
#include "toolkit/stdctrls/TextFieldLook.h"

#include <QPalette>
#include <QWidget>
#include "toolkit/Colors.h"
#include "toolkit/Control.h"

void ApplyTextFieldLook(QWidget& widget, const TControl& control) {
  widget.setFont(control.Font().ToQFont(widget.devicePixelRatioF()));
  // Editing a copy of the current palette keeps the roles not set here.
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, QColor::fromRgb(ColorToQRgb(control.Color())));
  palette.setColor(QPalette::Text, QColor::fromRgb(ColorToQRgb(control.Font().Color())));
  widget.setPalette(palette);
  widget.setEnabled(control.Enabled());
}
