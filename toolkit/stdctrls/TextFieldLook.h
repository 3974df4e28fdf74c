#pragma once
// The look the text-entry widgets (edit box, memo, list box) take from their
// control: its font (smoothed on a scaled screen, so it is taken again when
// the widget moves to another screen), its colour as the field's background,
// the font's colour as the text's, and whether it takes input.
class QWidget;
class TControl;

void ApplyTextFieldLook(QWidget& widget, const TControl& control);
