#pragma once
// The client area of a form: a scroll area filling the window whose contents
// widget holds the controls. The contents are never smaller than the extent
// of the form's controls, so a window made smaller than that shows scroll
// bars (while AutoScroll is on) and the controls keep their places and
// sizes; a larger window shows its background around them.
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QWidget;

class TFormClientArea {
public:
  void Create(QWidget* window);
  QWidget* Contents() const { return FContents.data(); }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value);
  // The right and bottom edge of the controls, in client coordinates.
  void SetExtent(int width, int height);
  // Scrolls the contents so the widget (inside them) is in view.
  void ScrollInView(QWidget* widget);

private:
  void ApplyScrollBarPolicy();

  QPointer<QScrollArea> FScroller;
  QPointer<QWidget> FContents;
  bool FAutoScroll = true;
};
