/*
 * Feeds TPicturePreviewPane files written to a fixture folder and checks its scaled image, its
 * size caption and the pixels it paints. The tests never show a window: grab renders the pane into
 * an image, in which the helpers examine the box at offset (4, 4). Tests of unusable input show a
 * good picture first, so that an empty pane proves it was cleared.
 */
#include "toolkit/dialogs/PicturePreviewPane.h"

#include <gtest/gtest.h>
#include <QImage>

#include "tests/graphics/PictureFixtures.h"

namespace {

class PicturePreviewPane : public testing::Test {
protected:
  QString Write(const std::string& name, const QByteArray& bytes) {
    return QString::fromStdString(FFolder.Write(name, bytes));
  }
  // The pane as it is painted on screen, sampled in the four quarters of the
  // picture drawn at the centre of its box.
  std::string PaintedQuarters() {
    const QImage painted = FPane.grab().toImage();
    const QRect box(QPoint(4, 4), TPicturePreviewPane::BoxSize());
    QRect picture(QPoint(0, 0), FPane.Image().size());
    // The cut-out has exactly the picture's size, so a picture smaller than the box brings no
    // background into the sampled quarters.
    picture.moveCenter(box.center());
    return QuarterNames(painted.copy(picture));
  }
  // Whether the painted box holds nothing but its background.
  bool PaintedBoxIsEmpty() {
    const QImage painted = FPane.grab().toImage();
    const QRect box(QPoint(4, 4), TPicturePreviewPane::BoxSize());
    const QRgb background = FPane.palette().base().color().rgb();
    // QRect's bottom and right are the last pixels inside it, so the loops include them.
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (painted.pixel(x, y) != background) return false;
    return true;
  }

  TFixtureFolder FFolder;
  TPicturePreviewPane FPane;
};

TEST_F(PicturePreviewPane, ShowsEveryDecodablePictureWithItsSize) {
  struct TCase {
    std::string Name;
    QByteArray Bytes;
    QString Caption;
    QSize Drawn;
  };
  // Captions give the file's own size, while large pictures are drawn with a longer side of 176:
  // 640 x 480 shrinks by 176/640 to 176 x 132, and 100 x 400 by 176/400 to 44 x 176. Smaller ones
  // are not enlarged.
  const TCase cases[] = {
      {"small.jpg", JpegBytes(QuartersImage(64, 48)), "64 x 48", {64, 48}},
      {"wide.JPEG", JpegBytes(QuartersImage(640, 480)), "640 x 480", {176, 132}},
      {"tall.bmp", BmpBytes(QuartersImage(100, 400)), "100 x 400", {44, 176}},
      {"icon.ico", IconBytes({QuartersImage(32, 32)}), "32 x 32", {32, 32}},
  };
  for (const TCase& c : cases) {
    FPane.ShowFile(Write(c.Name, c.Bytes));
    EXPECT_EQ(FPane.SizeCaption(), c.Caption) << c.Name;
    EXPECT_EQ(FPane.Image().size(), c.Drawn) << c.Name;
    EXPECT_EQ(QuarterNames(FPane.Image()), "RGBW") << c.Name;
    EXPECT_EQ(PaintedQuarters(), "RGBW") << c.Name;
  }
}

TEST_F(PicturePreviewPane, ShowsTheFirstImageOfAGif) {
  TGifFrame frame{0, 0, 8, 8, false, std::vector<std::uint8_t>(64, 2)};  // all green
  FPane.ShowFile(Write("frames.gif", GifBytes(8, 8, {frame})));
  EXPECT_EQ(FPane.SizeCaption(), "8 x 8");
  ASSERT_FALSE(FPane.Image().isNull());
  EXPECT_EQ(ColourName(FPane.Image().pixel(4, 4)), 'G');
}

TEST_F(PicturePreviewPane, ShowsNothingForFilesItCannotRead) {
  const QByteArray jpeg = JpegBytes(QuartersImage(64, 48));
  const std::pair<std::string, QByteArray> unreadable[] = {
      {"shot.png", QByteArray("\x89PNG\r\n\x1a\n", 8)},  // no decoder for the extension
      {"garbage.jpg", QByteArray("not a picture at all")},
      {"cut.jpg", Truncated(jpeg, 0.3)},
      {"empty.gif", QByteArray()},
      {"damaged.bmp", Truncated(BmpBytes(QuartersImage(20, 20)), 0.1)},
      {"notes", QByteArray("text")},
  };
  for (const auto& [name, bytes] : unreadable) {
    // Showing the good file again in each round keeps a case from passing merely because the case
    // before left the pane empty.
    FPane.ShowFile(Write("good.jpg", jpeg));
    ASSERT_FALSE(FPane.Image().isNull());
    FPane.ShowFile(Write(name, bytes));
    EXPECT_TRUE(FPane.Image().isNull()) << name;
    EXPECT_TRUE(FPane.SizeCaption().isEmpty()) << name;
    EXPECT_TRUE(PaintedBoxIsEmpty()) << name;
  }
}

TEST_F(PicturePreviewPane, ShowsNothingForAFolderOrAMissingFile) {
  const QString jpeg = Write("good.jpg", JpegBytes(QuartersImage(64, 48)));
  // The three paths are the folder itself, a name that was not written and a null string;
  // FileShown must be empty too, so none of them counts as the file on display.
  for (const QString& path :
       {QString::fromStdString(FFolder.Path("")), QString::fromStdString(FFolder.Path("gone.jpg")), QString()}) {
    FPane.ShowFile(jpeg);
    FPane.ShowFile(path);
    EXPECT_TRUE(FPane.Image().isNull()) << path.toStdString();
    EXPECT_TRUE(FPane.FileShown().isEmpty());
  }
}

}  // namespace
