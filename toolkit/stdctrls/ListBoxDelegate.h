#pragma once
// The rows of a list box, each of the list's item height: the face, the text
// two pixels in, and the canvas's dotted focus mark around the caret while
// the list has the focus.
#include <QAbstractItemDelegate>

class QImage;
class TListBox;

class TListBoxDelegate : public QAbstractItemDelegate {
public:
  TListBoxDelegate(TListBox* listBox, QObject* parent) : QAbstractItemDelegate(parent), FListBox(listBox) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  static void PaintFace(QImage& row, const QStyleOptionViewItem& option, const QModelIndex& index);
  static void PaintFocusMark(QImage& row, QSize size);

  TListBox* FListBox;
};
