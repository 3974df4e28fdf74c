#pragma once
// The preview beside the picture dialog's file list: the highlighted file,
// read through the picture-format registry, shrunk to fit its box with its
// proportions kept, and its size below it ("640 x 480"). A file without a
// decoder, or one that fails to load, shows nothing; the pane never reports
// an error, since it only looks at files the user passes over.
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

class TPicturePreviewPane : public QWidget {
  Q_OBJECT

public:
  explicit TPicturePreviewPane(QWidget* parent = nullptr);

  // The size of the box the picture is drawn in.
  static QSize BoxSize() { return {176, 176}; }

  void ShowFile(const QString& path);
  void Clear();

  // The picture as drawn (already scaled to fit the box, in the screen's
  // device pixels), or a null image.
  const QImage& Image() const { return FImage; }
  const QString& SizeCaption() const { return FSizeCaption; }
  const QString& FileShown() const { return FFileShown; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool LoadPicture(const QString& path);
  QRect BoxRect() const;
  QRect CaptionRect() const;
  void PaintBox(QPainter& painter) const;
  void PaintPicture(QPainter& painter) const;
  void PaintCaption(QPainter& painter) const;

  QImage FImage;
  QString FSizeCaption;
  QString FFileShown;
};
