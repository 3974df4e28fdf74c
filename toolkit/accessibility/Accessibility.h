#pragma once
// Makes the component layer speak to screen readers: installs the factory Qt
// asks for the interface of a widget, registers the standard controls'
// interfaces, and turns the layer's notices (captions, names, visibility,
// enabled state) into Qt's accessibility events. Focus events come from Qt
// itself, as the focused control's widget takes Qt's focus.
//
//   control                      role                 name
//   form                         frame (dialog)       caption
//   button, bitmap button        push button          caption without "&"
//   label, static text           label                caption
//   static text framing others   panel                caption
//   panel, notebook, page        panel                caption (panel only)
//   picture                      graphic              AccessibleName
//   bevel line                   separator            (a box or frame is left out)
//   edit box, memo, list box     Qt's own             AccessibleName, else the
//                                                     labels whose FocusControl
//                                                     it is
#include "toolkit/AccessibilityHook.h"

class QAccessibleInterface;
class QObject;
class QString;

class TAccessibility {
public:
  // Once at start-up, after the QApplication exists; later calls do nothing.
  static void Install();

private:
  static void RegisterStdInterfaces();
  static QAccessibleInterface* Factory(const QString& className, QObject* object);
  static void Changed(TControl* control, TAccessibleChange change);
  static void NameQtWidget(TControl* control);
};
