#pragma once
// Input as a user gives it, through real Qt events on the offscreen
// platform: clicks, keys and typing, and the control that has the focus.
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;
class TControl;

class TUserInput {
public:
  // A left click in the middle of the control (or at the point given).
  static void Click(TControl* control);
  static void ClickAt(QWidget* widget, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // A key press and release on the widget that has the keyboard focus.
  static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The text typed in one go, however long the machine takes between keys.
  static void Type(const QString& text);
  // The control that has Qt's keyboard focus now.
  static TControl* FocusedControl();
  // Lets the events a step posted run.
  static void Settle();
};
