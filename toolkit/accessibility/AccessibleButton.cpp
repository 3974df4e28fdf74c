/*
 * Presents a push button to screen readers and carries out their actions. The state decides which
 * actions are offered, and doAction leads to Press, which posts a simulated Space key to the
 * button, or to Focus, which goes through the control's own SetFocus.
 */
#include "toolkit/accessibility/AccessibleButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include "toolkit/Application.h"
#include "toolkit/TextUtils.h"
#include "toolkit/WinControl.h"
#include "toolkit/accessibility/AccessibleTree.h"

TAccessibleButton::TAccessibleButton(QWidget* node, TDefaultTest isDefault)
    : TAccessibleControl(node, QAccessible::PushButton, true), FIsDefault(isDefault) {}

QString TAccessibleButton::text(QAccessible::Text t) const {
  if (t == QAccessible::Accelerator) {
    const TControl* control = Control();
    return control ? ToQString(AcceleratorKeyOf(control->Caption())) : QString();
  }
  return TAccessibleControl::text(t);
}

QAccessible::State TAccessibleButton::state() const {
  QAccessible::State state = TAccessibleControl::state();
  const auto* button = dynamic_cast<const TWinControl*>(Control());
  if (!button) return state;
  // A button outside the tab order is reported as not focusable, and actionNames then leaves out
  // the focus action.
  state.focusable = button->TabStop() && !state.disabled;
  state.defaultButton = FIsDefault && FIsDefault(*button);
  return state;
}

QStringList TAccessibleButton::actionNames() const {
  QStringList names{pressAction()};
  if (state().focusable) names << setFocusAction();
  return names;
}

void TAccessibleButton::doAction(const QString& actionName) {
  if (actionName == pressAction())
    Press();
  else if (actionName == setFocusAction())
    Focus();
}

QStringList TAccessibleButton::keyBindingsForAction(const QString& actionName) const {
  const QString key = text(QAccessible::Accelerator);
  return actionName == pressAction() && !key.isEmpty() ? QStringList{key} : QStringList{};
}

void TAccessibleButton::Press() {
  // Becomes null when the widget is destroyed, which can happen before the queued call runs or
  // while the key press is handled.
  QPointer<QWidget> button = widget();
  QMetaObject::invokeMethod(
      button,
      [button] {
        const TControl* control = button ? ControlOfAccessibleNode(button) : nullptr;
        // Checked when the call runs, not when it is queued, since the button may have been hidden
        // or disabled in between.
        if (!control || !control->Showing() || !EnabledInChain(control)) return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button, &press);
        // The press may have destroyed the button, so the release goes only to a living one.
        if (!button) return;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button, &release);
      },
      Qt::QueuedConnection);
}

void TAccessibleButton::Focus() {
  auto* control = dynamic_cast<TWinControl*>(Control());
  // CanFocus is asked first because SetFocus raises an exception for a disabled or hidden control.
  if (control && control->CanFocus()) Application->Call([control] { control->SetFocus(); });
}
