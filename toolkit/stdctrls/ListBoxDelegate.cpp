/*
 * Paints the rows of a list box and tells the view how high they are. For each row, paint has
 * PaintFace fill a fresh image, lets PaintFocusMark work on the finished pixels if the row has the
 * focus, and then copies the image to the view's painter.
 */
#include "toolkit/stdctrls/ListBoxDelegate.h"

#include <QImage>
#include <QPainter>

#include "toolkit/Canvas.h"
#include "toolkit/DeviceScale.h"
#include "toolkit/stdctrls/ListBox.h"

// The row is drawn into an image of its own, at the screen's device pixel
// ratio, so the focus mark can invert the pixels under it.
void TListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const TDeviceScale scale(painter->device()->devicePixelRatioF());
  QImage row(scale.BufferSize(option.rect.width(), option.rect.height()), QImage::Format_RGB32);
  // With the ratio set, both painting steps can go on using logical coordinates.
  row.setDevicePixelRatio(scale.Ratio());
  PaintFace(row, option, index);
  if (option.state & QStyle::State_HasFocus) PaintFocusMark(row, option.rect.size());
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
  // drawText takes the baseline, not the top. In a 16 pixel row, a font of height 14 and ascent 11
  // gives (16 - 14) / 2 + 11 = 12, which centres the text vertically.
  const int baseline = (rect.height() - metrics.height()) / 2 + metrics.ascent();
  painter.drawText(QPoint(2, baseline), index.data(Qt::DisplayRole).toString());
}

void TListBoxDelegate::PaintFocusMark(QImage& row, QSize size) {
  TCanvas canvas(&row);
  canvas.DrawFocusRect(Rect(0, 0, size.width(), size.height()));
}
