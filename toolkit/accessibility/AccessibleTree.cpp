/*
 * Translates between controls and the widgets that stand for them as nodes, and supplies the child
 * order, enabled state and names those nodes report. AccessibleNodeWidget and
 * ControlOfAccessibleNode are inverses and must change together, since the second checks its
 * answer against the first. Names fall back from the control itself to the labels found by walking
 * its whole form.
 */
#include "toolkit/accessibility/AccessibleTree.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <algorithm>
#include "toolkit/ControlWidget.h"
#include "toolkit/Form.h"
#include "toolkit/TextUtils.h"
#include "toolkit/WinApi.h"
#include "toolkit/WinControl.h"
#include "toolkit/accessibility/AccessibleRegistry.h"
#include "toolkit/stdctrls/Label.h"

namespace {

// A form is left out although it may have a separate client widget, because its node is its
// window.
bool HasOwnClientWidget(const TControl* control) {
  auto* windowed = dynamic_cast<const TWinControl*>(control);
  return windowed && !dynamic_cast<const TForm*>(control) && windowed->ClientWidget() &&
         windowed->ClientWidget() != windowed->Widget();
}

// Depth first, each parent's children in the order they were inserted.
void CollectLabels(const TWinControl* parent, const TControl* target, std::vector<TLabel*>& labels) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    // A label is matched by its FocusControl alone, so it may sit in another container than the
    // control it describes.
    if (auto* label = dynamic_cast<TLabel*>(child); label && label->FocusControl() == target) labels.push_back(label);
    if (auto* windowed = dynamic_cast<const TWinControl*>(child)) CollectLabels(windowed, target, labels);
  }
}

bool Listed(const TControl* control) {
  return control->Visible() && control->Widget() && TAccessibleRegistry::Exposed(*control);
}

}  // namespace

QWidget* AccessibleNodeWidget(const TControl* control) {
  if (!control) return nullptr;
  if (HasOwnClientWidget(control)) return static_cast<const TWinControl*>(control)->ClientWidget();
  return control->Widget();
}

TControl* ControlOfAccessibleNode(const QWidget* widget) {
  if (!widget) return nullptr;
  // The outer widget of a framed container belongs to a control but is not its node, so the
  // comparison turns it down.
  if (TControl* control = FindControl(const_cast<QWidget*>(widget)))
    return AccessibleNodeWidget(control) == widget ? control : nullptr;
  // A client area is not found as a control itself; its direct parent is tried, and accepted only
  // if this widget is that parent's node.
  TControl* frame = FindControl(widget->parentWidget());
  return frame && HasOwnClientWidget(frame) && AccessibleNodeWidget(frame) == widget ? frame : nullptr;
}

bool IsSelfDrawn(const TControl* control) {
  return control && dynamic_cast<const TControlWidget*>(control->Widget()) != nullptr;
}

std::vector<TControl*> AccessibleChildren(const TControl* control) {
  std::vector<TControl*> children;
  auto* parent = dynamic_cast<const TWinControl*>(control);
  if (!parent) return children;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (!dynamic_cast<TWinControl*>(child) && Listed(child)) children.push_back(child);
  }
  // Top decides before Left: a label at Top 10, Left 200 comes before one at Top 11, Left 5.
  // Controls at the same spot keep their insertion order.
  std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
    return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
  });
  // Added after the sort, so that the tab order is not disturbed by positions.
  for (TWinControl* child : parent->TabList())
    if (Listed(child)) children.push_back(child);
  return children;
}

// A null control counts as enabled, as the loop then has nothing to refuse.
bool EnabledInChain(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

std::vector<TLabel*> DescribingLabels(const TControl* control) {
  std::vector<TLabel*> labels;
  if (const TForm* form = GetParentForm(control)) CollectLabels(form, control, labels);
  return labels;
}

std::string AccessibleNameOf(const TControl* control, bool captionIsName) {
  if (!control) return {};
  if (!control->AccessibleName().empty()) return control->AccessibleName();
  if (captionIsName && !control->Caption().empty()) return StripAccelerator(control->Caption());
  std::string name;
  // Several labels are joined by a blank: "Width" and "in pixels" give "Width in pixels". Empty
  // captions are skipped first, so they leave no stray blanks.
  for (const TLabel* label : DescribingLabels(control)) {
    const std::string text = label->ShowAccelChar() ? StripAccelerator(label->Caption()) : label->Caption();
    if (text.empty()) continue;
    if (!name.empty()) name += ' ';
    name += text;
  }
  return name;
}

std::string StripAccelerator(const std::string& caption) {
  std::string text;
  text.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    // The mark is stepped over and the character after it is copied untested, which is how "&&"
    // leaves one "&". A mark at the very end has nothing to mark and is dropped.
    if (caption[i] == '&' && i + 1 < caption.size())
      ++i;
    else if (caption[i] == '&')
      continue;
    text += caption[i];
  }
  return text;
}

std::string AcceleratorKeyOf(const std::string& caption) {
  const char32_t key = AcceleratorOf(caption);
  if (key == 0) return {};
  // The key is one full code point, so a letter outside the basic plane is converted whole.
  return "Alt+" + FromQString(QString::fromUcs4(&key, 1));
}
