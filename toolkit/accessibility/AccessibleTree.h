#pragma once
// How the controls form the tree a screen reader walks. Every control is one
// node: its widget, or for a framed container (a panel, the static text) the
// client area its children's widgets live in, so that Qt's own interfaces of
// the edit boxes, memo and list box find their parent node there. A form is
// its window. The widgets between a form and its controls (the scroll area
// and its contents) are no nodes.
#include <string>
#include <vector>

class QWidget;
class TControl;
class TLabel;

// The widget that is the control's node; null while it has none.
QWidget* AccessibleNodeWidget(const TControl* control);
// The control the widget is the node of, or null.
TControl* ControlOfAccessibleNode(const QWidget* widget);
// Whether the control draws itself (its interface is one of ours) rather than
// showing a Qt widget that has Qt's own interface.
bool IsSelfDrawn(const TControl* control);

// The nodes a control lists: first the controls without a window (labels,
// pictures), top to bottom and left to right as they stand, then the
// windowed ones in tab order; only those that are visible and exposed.
std::vector<TControl*> AccessibleChildren(const TControl* control);
// Enabled here and in every parent.
bool EnabledInChain(const TControl* control);

// The labels whose FocusControl is the control, in the form's order.
std::vector<TLabel*> DescribingLabels(const TControl* control);
// The name a screen reader gives the control: its AccessibleName when set,
// else its caption without the accelerator mark (when the caption is its
// name), else the captions of the labels that describe it.
std::string AccessibleNameOf(const TControl* control, bool captionIsName);
// "&Open" -> "Open", "Fish && Chips" -> "Fish & Chips".
std::string StripAccelerator(const std::string& caption);
// The key combination of the caption's accelerator ("Alt+O"), or empty.
std::string AcceleratorKeyOf(const std::string& caption);
