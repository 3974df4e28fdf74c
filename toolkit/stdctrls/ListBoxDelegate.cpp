/*
 * Paints the rows of the list and tells the view how high they are. Face and text go into a
 * temporary image, the focus mark is added there, and the result is drawn to the view in one step.
 * Font and colours come from the style option, while the height is read from the list box at each
 * request.
 */
#include "toolkit/stdctrls/ListBoxDelegate.h"

#include <QImage>
#include <QPainter>

#include "toolkit/Canvas.h"
#include "toolkit/stdctrls/ListBox.h"

// The row is drawn into an image of its own, so the focus mark can invert
// the pixels under it.
void TListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const qreal ratio = painter->device()->devicePixelRatioF();
  // At a pixel ratio of 2 a row of 100 by 16 gets an image of 200 by 32. The ratio set on the
  // image lets PaintFace work in units of 100 by 16 and keeps the text sharp.
  QImage row(option.rect.size() * ratio, QImage::Format_RGB32);
  row.setDevicePixelRatio(ratio);
  PaintFace(row, option, index);
  if (option.state & QStyle::State_HasFocus) PaintFocusMark(row);
  painter->drawImage(option.rect.topLeft(), row);
}

QSize TListBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(option.rect.width(), FListBox->ItemHeight());
}

void TListBoxDelegate::PaintFace(QImage& row, const QStyleOptionViewItem& option, const QModelIndex& index) {
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  const QRect rect(QPoint(0, 0), option.rect.size());
  QPainter painter(&row);
  painter.fillRect(rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
  painter.setFont(option.font);
  painter.setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
  const QFontMetrics metrics(option.font);
  // Centres the line in the row: with a row height of 16, a font height of 12 and an ascent of 9,
  // the baseline is at (16 - 12) / 2 + 9 = 11.
  const int baseline = (rect.height() - metrics.height()) / 2 + metrics.ascent();
  painter.drawText(QPoint(2, baseline), index.data(Qt::DisplayRole).toString());
}

void TListBoxDelegate::PaintFocusMark(QImage& row) {
  TCanvas canvas(&row);
  canvas.DrawFocusRect(Rect(0, 0, row.width(), row.height()));
}
