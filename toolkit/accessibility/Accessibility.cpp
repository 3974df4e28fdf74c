/*
 * Connects the controls to Qt's accessibility in two directions. When Qt asks for a widget's
 * interface, Factory finds the control behind it and has the registry make one for self-drawn
 * controls. When a control changes, the hook calls Changed, which either sends Qt an event or, for
 * widgets with Qt's own interface, updates the accessible name stored in the widget. Install has
 * to run before either direction works.
 */
#include "toolkit/accessibility/Accessibility.h"

#include <QAccessible>
#include <QWidget>
#include "toolkit/Form.h"
#include "toolkit/TextUtils.h"
#include "toolkit/accessibility/AccessibleButton.h"
#include "toolkit/accessibility/AccessibleForm.h"
#include "toolkit/accessibility/AccessibleGraphic.h"
#include "toolkit/accessibility/AccessibleLabel.h"
#include "toolkit/accessibility/AccessibleRegistry.h"
#include "toolkit/accessibility/AccessibleTree.h"
#include "toolkit/stdctrls/Bevel.h"
#include "toolkit/stdctrls/BitBtn.h"
#include "toolkit/stdctrls/Button.h"
#include "toolkit/stdctrls/Image.h"
#include "toolkit/stdctrls/JvStaticText.h"
#include "toolkit/stdctrls/Label.h"
#include "toolkit/stdctrls/Notebook.h"
#include "toolkit/stdctrls/Page.h"
#include "toolkit/stdctrls/Panel.h"

namespace {

// The test registered with TBevel: the four single-line shapes count as separators, any other
// shape does not.
bool IsBevelLine(const TBevel& bevel) {
  switch (bevel.Shape()) {
    case bsTopLine:
    case bsBottomLine:
    case bsLeftLine:
    case bsRightLine: return true;
    default: return false;
  }
}

void Emit(const TControl* control, QAccessible::Event type) {
  QWidget* node = AccessibleNodeWidget(control);
  // Without a widget there is nothing to report on, and without an active accessibility client
  // nobody would hear the event.
  if (!node || !QAccessible::isActive()) return;
  QAccessibleEvent event(node, type);
  QAccessible::updateAccessibility(&event);
}

void EmitEnabledChange(const TControl* control) {
  QWidget* node = AccessibleNodeWidget(control);
  if (!node || !QAccessible::isActive()) return;
  // The state in this event marks which flags changed, not their new values, so disabled is set
  // for enabling and disabling alike; the client reads the new value from the interface.
  QAccessible::State changed;
  changed.disabled = true;
  QAccessibleStateChangeEvent event(node, changed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void TAccessibility::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Registered before the factory and the hook are installed, so the first widget Qt asks about
  // already finds its maker.
  RegisterStdInterfaces();
  QAccessible::installFactory(&TAccessibility::Factory);
  TAccessibilityHook::Install(&TAccessibility::Changed);
}

void TAccessibility::RegisterStdInterfaces() {
  // Returns a maker for a pane; the flag is captured by value because the maker outlives this
  // call.
  auto pane = [](bool captionIsName) {
    return [captionIsName](QWidget* node) { return new TAccessibleControl(node, QAccessible::Pane, captionIsName); };
  };
  TAccessibleRegistry::Register<TForm>([](QWidget* node) { return new TAccessibleForm(node); });
  TAccessibleRegistry::Register<TPanel>(pane(true));
  TAccessibleRegistry::Register<TNotebook>(pane(false));
  TAccessibleRegistry::Register<TPage>(pane(false));
  TAccessibleRegistry::Register<TLabel>([](QWidget* node) { return new TAccessibleLabel(node); });
  TAccessibleRegistry::Register<TJvStaticText>([](QWidget* node) { return new TAccessibleLabel(node); });
  TAccessibleRegistry::Register<TImage>([](QWidget* node) { return new TAccessibleGraphic(node); });
  TAccessibleRegistry::Register<TBevel>(
      [](QWidget* node) { return new TAccessibleControl(node, QAccessible::Separator, false); }, IsBevelLine);
  TAccessibleRegistry::Register<TButton>([](QWidget* node) {
    // The cast relies on this maker serving only TButton and classes derived from it. The lambda
    // captures nothing, so it converts to the plain function pointer TDefaultTest.
    return new TAccessibleButton(node, [](const TControl& c) { return static_cast<const TButton&>(c).Active(); });
  });
}

// Qt asks for each class of the widget's class chain; a self-drawn control's
// node is ours at the first, every other widget is left to Qt.
QAccessibleInterface* TAccessibility::Factory(const QString& /*className*/, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  TControl* control = ControlOfAccessibleNode(widget);
  // Null tells Qt to go on looking, which leads to its own interface for edit boxes, lists and the
  // like.
  if (!control || !IsSelfDrawn(control)) return nullptr;
  return TAccessibleRegistry::Make(widget, *control);
}

void TAccessibility::Changed(TControl* control, TAccessibleChange change) {
  switch (change) {
    case acWidgetCreated: NameQtWidget(control); break;
    case acNameChanged:
      // A self-drawn control's interface works out its name when asked, so an event is enough; a
      // Qt widget holds a stored name that has to be replaced.
      if (IsSelfDrawn(control))
        Emit(control, QAccessible::NameChanged);
      else
        NameQtWidget(control);
      break;
    case acTextChanged:
      // A window's title change is announced by Qt; an edit box's text is
      // its value, not its name.
      if (IsSelfDrawn(control) && !dynamic_cast<TForm*>(control)) Emit(control, QAccessible::NameChanged);
      // The label's text may be the name of its focus control, so the change is passed on. The
      // nested call takes the acNameChanged branch, which calls no further.
      if (auto* label = dynamic_cast<TLabel*>(control); label && label->FocusControl())
        Changed(label->FocusControl(), acNameChanged);
      break;
    // A control without a parent is nobody's child, so nothing is sent for it.
    case acVisibleChanged:
      // A node lists only its visible children: to a screen reader a control
      // shown or hidden (a notebook's page) is a child added or removed.
      if (control->Parent())
        Emit(control, control->Visible() ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
      break;
    case acEnabledChanged:
      if (IsSelfDrawn(control)) EmitEnabledChange(control);
      break;
  }
}

// Qt's own interfaces take their name from the widget.
void TAccessibility::NameQtWidget(TControl* control) {
  QWidget* widget = control->Widget();
  // acWidgetCreated arrives here without a check of the kind of control, so self-drawn ones are
  // turned away at this point.
  if (!widget || IsSelfDrawn(control)) return;
  const QString name = ToQString(AccessibleNameOf(control, false));
  // An unchanged name is not set again, which spares Qt a needless change.
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}
