/*
 * Describes a control to screen readers as a node in a tree that follows the controls rather than
 * the Qt widgets. The node is the control's widget; each query looks up the control behind it and
 * reads name, state and place from there. Parent, children and relations are found as controls
 * first and then turned into interfaces by NodeOf, so they are null where a control has no node.
 */
#include "toolkit/accessibility/AccessibleControl.h"

#include <QApplication>
#include <QWidget>
#include "toolkit/Control.h"
#include "toolkit/TextUtils.h"
#include "toolkit/WinControl.h"
#include "toolkit/accessibility/AccessibleTree.h"
#include "toolkit/stdctrls/Label.h"

namespace {

QAccessibleInterface* NodeOf(const TControl* control) {
  QWidget* node = AccessibleNodeWidget(control);
  return node ? QAccessible::queryAccessibleInterface(node) : nullptr;
}

}  // namespace

TAccessibleControl::TAccessibleControl(QWidget* node, QAccessible::Role role, bool captionIsName)
    : QAccessibleWidget(node, role), FRole(role), FCaptionIsName(captionIsName) {}

// Looked up at each call and not stored, so a control that has gone shows as null, and the methods
// below answer with empty or invalid results.
TControl* TAccessibleControl::Control() const { return ControlOfAccessibleNode(widget()); }

bool TAccessibleControl::isValid() const { return QAccessibleWidget::isValid() && Control(); }

std::string TAccessibleControl::Name(const TControl& control) const {
  return AccessibleNameOf(&control, FCaptionIsName);
}

QString TAccessibleControl::text(QAccessible::Text t) const {
  const TControl* control = Control();
  if (!control) return {};
  switch (t) {
    case QAccessible::Name: return ToQString(Name(*control));
    case QAccessible::Description: return ToQString(control->Hint());
    default: return {};
  }
}

// Qt sees the widgets always enabled (the controls draw their own disabled
// look), so the unavailable state comes from the controls.
QAccessible::State TAccessibleControl::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  const TControl* control = Control();
  if (!control) {
    state.invalid = true;
    return state;
  }
  // A control inside a disabled parent counts as disabled too, even if its own Enabled is true.
  if (!EnabledInChain(control)) {
    state.disabled = true;
    state.focusable = false;
  }
  return state;
}

QRect TAccessibleControl::rect() const {
  const TControl* control = Control();
  const QWidget* widget = control ? control->Widget() : nullptr;
  // A widget not on the screen gives an empty rectangle rather than an old position.
  if (!widget || !widget->isVisible()) return {};
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QAccessibleInterface* TAccessibleControl::parent() const {
  const TControl* control = Control();
  if (control && control->Parent()) return NodeOf(control->Parent());
  // A control without a parent hangs directly below the application, the root of Qt's accessible
  // tree.
  return QAccessible::queryAccessibleInterface(qApp);
}

int TAccessibleControl::childCount() const { return static_cast<int>(AccessibleChildren(Control()).size()); }

QAccessibleInterface* TAccessibleControl::child(int index) const {
  // The same list as in childCount and indexOfChild, so an index from one is valid in the others
  // as long as the children do not change.
  const std::vector<TControl*> children = AccessibleChildren(Control());
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return NodeOf(children[static_cast<size_t>(index)]);
}

int TAccessibleControl::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  const std::vector<TControl*> children = AccessibleChildren(Control());
  // Compared by node widget, which needs no interface to be created for each child.
  for (size_t i = 0; i < children.size(); ++i)
    if (AccessibleNodeWidget(children[i]) == child->object()) return static_cast<int>(i);
  return -1;
}

// A label names the control it describes: the control is labelled by the
// label (Label), the label labels the control (Labelled).
QList<QPair<QAccessibleInterface*, QAccessible::Relation>> TAccessibleControl::relations(
    QAccessible::Relation match) const {
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> result;
  const TControl* control = Control();
  if (!control) return result;
  // The two tests are independent, as match may hold several flags. For a label whose FocusControl
  // is an edit box, asking the label for Labelled gives the edit box; asking a control for Label
  // gives the labels that describe it.
  if (match & QAccessible::Label)
    for (const TLabel* label : DescribingLabels(control))
      if (QAccessibleInterface* node = NodeOf(label)) result.append({node, QAccessible::Label});
  if (match & QAccessible::Labelled)
    if (auto* label = dynamic_cast<const TLabel*>(control); label && label->FocusControl())
      if (QAccessibleInterface* node = NodeOf(label->FocusControl())) result.append({node, QAccessible::Labelled});
  return result;
}
