/*
 * Builds a scroll area that fills the window and a contents widget inside it, held through
 * QPointers that turn null once Qt deletes the widgets. Create comes first; until then only the
 * AutoScroll flag is remembered.
 */
#include "toolkit/FormClientArea.h"

#include <QScrollArea>
#include <QVBoxLayout>

void TFormClientArea::Create(QWidget* window) {
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FScroller = new QScrollArea(window);
  FScroller->setFrameShape(QFrame::NoFrame);
  FScroller->setFocusPolicy(Qt::NoFocus);
  // Lets the contents grow with the window; their minimum size still decides when scrolling
  // starts.
  FScroller->setWidgetResizable(true);
  FScroller->viewport()->setAutoFillBackground(false);
  FContents = new QWidget;
  FContents->setAutoFillBackground(false);
  FContents->setFocusPolicy(Qt::NoFocus);
  FContents->setMouseTracking(true);
  FScroller->setWidget(FContents);
  layout->addWidget(FScroller);
  ApplyScrollBarPolicy();
}

void TFormClientArea::SetAutoScroll(bool value) {
  FAutoScroll = value;
  ApplyScrollBarPolicy();
}

void TFormClientArea::ApplyScrollBarPolicy() {
  if (!FScroller) return;
  const Qt::ScrollBarPolicy policy = FAutoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  FScroller->setHorizontalScrollBarPolicy(policy);
  FScroller->setVerticalScrollBarPolicy(policy);
}

void TFormClientArea::SetExtent(int width, int height) {
  if (FContents) FContents->setMinimumSize(std::max(width, 0), std::max(height, 0));
}

void TFormClientArea::ScrollInView(QWidget* widget) {
  // A widget outside the contents is ignored, as ensureWidgetVisible accepts only descendants of
  // the scrolled widget.
  if (FScroller && FContents && widget && FContents->isAncestorOf(widget)) FScroller->ensureWidgetVisible(widget, 0, 0);
}
