/*
 * Turns the highlighted file into a screen-ready image once, when the highlight moves, so that
 * painting only has to draw it. ShowFile runs LoadPicture, which decodes, shrinks and stores the
 * image together with its caption and path, and falls back to Clear when that fails, so a failed
 * file leaves nothing of the one before. The paint methods read this stored state and take their
 * places from BoxRect and CaptionRect.
 */
#include "toolkit/dialogs/PicturePreviewPane.h"

#include <QFileInfo>
#include <QPainter>
#include <exception>

#include "toolkit/DeviceScale.h"
#include "toolkit/dialogs/DialogSupport.h"
#include "toolkit/graphics/Picture.h"

namespace {

constexpr int Margin = 4;

// The picture's size shrunk, proportions kept, to fit the box; small pictures
// keep their size.
QSize FittedSize(QSize picture, QSize box) {
  if (picture.width() <= box.width() && picture.height() <= box.height()) return picture;
  // A 640 x 480 picture becomes 176 x 132 in the 176 x 176 box. A very flat one, such as 2000 x 5,
  // would come out with a height of 0, so each side is kept at 1 or more.
  return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

TPicturePreviewPane::TPicturePreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picturePreviewPane"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize TPicturePreviewPane::sizeHint() const {
  // Three margins in height: above the box, between box and caption, and below the caption.
  return {BoxSize().width() + 2 * Margin, BoxSize().height() + 3 * Margin + fontMetrics().height()};
}

void TPicturePreviewPane::ShowFile(const QString& path) {
  if (!LoadPicture(path)) Clear();
  update();
}

void TPicturePreviewPane::Clear() {
  FImage = QImage();
  FSizeCaption.clear();
  FFileShown.clear();
  update();
}

bool TPicturePreviewPane::LoadPicture(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  // Whatever the decoders raise (damaged data, no decoder, out of memory)
  // only means there is nothing to show.
  try {
    TPicture picture;
    picture.LoadFromFile(FromQPath(path));
    const TGraphic* graphic = picture.Graphic();
    if (!graphic || graphic->Empty()) return false;
    const QSize natural(graphic->Width(), graphic->Height());
    const QSize fitted = FittedSize(natural, BoxSize());
    // The picture is made as fine as the screen's pixels.
    const TDeviceScale scale(devicePixelRatioF());
    const QSize device = scale.BufferSize(fitted.width(), fitted.height());
    QImage image = graphic->ImageForSize(device.width(), device.height());
    if (image.isNull()) return false;
    // The decoder may answer with another size than the one asked for. The proportions are already
    // settled in device, so they can be ignored here.
    FImage = image.size() == device ? image : image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With the ratio set, the image's device-independent size is the fitted size again, which
    // PaintPicture relies on.
    FImage.setDevicePixelRatio(scale.Ratio());
    FSizeCaption = QStringLiteral("%1 x %2").arg(natural.width()).arg(natural.height());
    FFileShown = path;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QRect TPicturePreviewPane::BoxRect() const { return {QPoint(Margin, Margin), BoxSize()}; }

QRect TPicturePreviewPane::CaptionRect() const {
  const QRect box = BoxRect();
  // QRect's bottom is the last row inside the box, 179 here, hence the + 1: the caption starts at
  // 184.
  return {box.left(), box.bottom() + 1 + Margin, box.width(), fontMetrics().height()};
}

void TPicturePreviewPane::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintBox(painter);
  PaintPicture(painter);
  PaintCaption(painter);
}

void TPicturePreviewPane::PaintBox(QPainter& painter) const {
  painter.fillRect(BoxRect(), palette().base());
  painter.setPen(palette().mid().color());
  // A one-pixel outline reaches one pixel past its rectangle on the right and below, so this frame
  // runs just outside the box on all four sides.
  painter.drawRect(BoxRect().adjusted(-1, -1, 0, 0));
}

void TPicturePreviewPane::PaintPicture(QPainter& painter) const {
  if (FImage.isNull()) return;
  QRect target(QPoint(0, 0), FImage.deviceIndependentSize().toSize());
  target.moveCenter(BoxRect().center());
  painter.drawImage(target, FImage);
}

void TPicturePreviewPane::PaintCaption(QPainter& painter) const {
  painter.setPen(palette().windowText().color());
  painter.drawText(CaptionRect(), Qt::AlignHCenter | Qt::AlignVCenter, FSizeCaption);
}
