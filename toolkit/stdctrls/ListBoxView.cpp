/*
 * Lets Qt handle mouse and keys while telling the list box where a user action begins and ends,
 * and draws the border around the rows. Qt calls keyboardSearch from its own key handling, so a
 * type-ahead pick falls inside the frame that keyPressEvent opened.
 */
#include "toolkit/stdctrls/ListBoxView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "toolkit/Application.h"
#include "toolkit/TextUtils.h"
#include "toolkit/stdctrls/Edges.h"
#include "toolkit/stdctrls/ListBoxActions.h"

TListBoxView::TListBoxView(TListBoxActions* listBox, QWidget* parent) : QListView(parent), FListBox(listBox) {
  setUniformItemSizes(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setFrameStyle(QFrame::NoFrame);
}

void TListBoxView::SetBorder(int size) {
  FBorder = size;
  // The margins keep the viewport off the border, so rows and border do not paint over each other.
  setViewportMargins(size, size, size, size);
}

// After Detach the event still gets Qt's handling, but nobody is told. The end call comes last
// because it may raise OnClick, which should find the selection already changed.
template <class F>
void TListBoxView::Framed(F action) {
  if (!FListBox) return action();
  TListBoxActions* listBox = FListBox;
  listBox->BeginUserAction();
  action();
  Application->Call([listBox] { listBox->EndUserAction(); });
}

void TListBoxView::mousePressEvent(QMouseEvent* event) {
  Framed([&] { QListView::mousePressEvent(event); });
}

void TListBoxView::mouseMoveEvent(QMouseEvent* event) {
  Framed([&] { QListView::mouseMoveEvent(event); });
}

void TListBoxView::mouseReleaseEvent(QMouseEvent* event) {
  Framed([&] { QListView::mouseReleaseEvent(event); });
}

void TListBoxView::mouseDoubleClickEvent(QMouseEvent* event) {
  Framed([&] { QListView::mouseDoubleClickEvent(event); });
}

void TListBoxView::keyPressEvent(QKeyEvent* event) {
  Framed([&] { QListView::keyPressEvent(event); });
}

void TListBoxView::keyboardSearch(const QString& search) {
  if (!FListBox || search.isEmpty()) return;
  // A pause longer than Qt's keyboard interval starts a new prefix: "b" and "a" in quick
  // succession search for "ba", after a pause for "a" alone. The timer is invalid until the first
  // key.
  if (!FTyping.isValid() || FTyping.elapsed() > QApplication::keyboardInputInterval()) FTyped.clear();
  FTyping.restart();
  FTyped += search;
  FListBox->SelectByPrefix(FromQString(FTyped));
}

bool TListBoxView::event(QEvent* event) {
  const bool result = QListView::event(event);
  if (event->type() == QEvent::Paint && FBorder > 0) {
    QPainter painter(this);
    DrawControlBorder(painter, width(), height(), FBorder > 1);
  }
  return result;
}
