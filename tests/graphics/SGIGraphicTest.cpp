// TSGIGraphic: verbatim and run-length files of one to four channels.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/SGIGraphic.h"

namespace {

// The quarters give long runs, while the top row changes at every pixel and carries its own alpha,
// from 100 to 119. At x = 19 it is red 190, green 65, blue 133, so swapped channels show.
QImage Sample() {
  QImage image = QuartersImage(20, 10).convertToFormat(QImage::Format_ARGB32);
  for (int x = 0; x < 20; ++x) image.setPixel(x, 0, qRgba(10 * x, 255 - 10 * x, 7 * x, 100 + x));
  return image;
}

// What each channel count keeps of a pixel.
QRgb Expected(QRgb pixel, int channels) {
  // The top left pixel (0, 255, 0, alpha 100) has grey 127: one channel gives opaque 127, two give
  // 127 with alpha 100.
  switch (channels) {
    case 1: return qRgb(qGray(pixel), qGray(pixel), qGray(pixel));
    case 2: return qRgba(qGray(pixel), qGray(pixel), qGray(pixel), qAlpha(pixel));
    case 3: return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
    default: return pixel;
  }
}

}  // namespace

TEST(SGIGraphic, ReadsEveryChannelCountVerbatimAndRunLength) {
  const QImage source = Sample();
  TFixtureFolder folder;
  for (const int channels : {1, 2, 3, 4})
    for (const bool runLength : {false, true}) {
      TSGIGraphic picture;
      picture.LoadFromFile(folder.Write("p.rgb", SgiBytes(source, channels, runLength)));
      ASSERT_EQ(picture.Width(), 20);
      ASSERT_EQ(picture.Height(), 10);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
          ASSERT_EQ(picture.Image().pixel(x, y), Expected(source.pixel(x, y), channels))
              << channels << " channels, run length " << runLength << " at " << x << "," << y;
    }
}

TEST(SGIGraphic, ARunPastTheRowIsNotValid) {
  QByteArray bytes = SgiBytes(Sample(), 1, true);
  // The first row's first packet grows from its run to 127 pixels.
  const int firstRow = 512 + 8 * 10;
  // The rows start after the 512-byte header and two tables of ten 4-byte entries, at byte 592.
  // 0x7F leaves the high bit clear, so the packet is still a run, but a row holds just 20 pixels.
  bytes[firstRow] = '\x7F';
  TFixtureFolder folder;
  TSGIGraphic picture;
  try {
    picture.LoadFromFile(folder.Write("bad.bw", bytes));
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "SGI image is not valid");
  }
}
