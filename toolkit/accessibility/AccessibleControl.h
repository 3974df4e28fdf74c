#pragma once
// The accessible interface of a self-drawn control's node. The node finds its
// control again on every call (through the widget), so a control that went
// away leaves an interface that answers nothing. Parent, children and
// rectangle come from the controls, not from the widgets: the scroll area and
// client areas between them are no nodes, and the rectangle is the painted
// control's on the screen.
#include <QAccessibleWidget>
#include <string>

class TControl;

class TAccessibleControl : public QAccessibleWidget {
public:
  // A control whose caption is its name (a panel's); otherwise it is named by
  // its AccessibleName or its labels.
  TAccessibleControl(QWidget* node, QAccessible::Role role, bool captionIsName);

  bool isValid() const override;
  QAccessible::Role role() const override { return FRole; }
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QRect rect() const override;
  QAccessibleInterface* parent() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match = QAccessible::AllRelations) const override;

protected:
  // The control of this node; null once it is gone.
  TControl* Control() const;
  virtual std::string Name(const TControl& control) const;

private:
  QAccessible::Role FRole;
  bool FCaptionIsName;
};
