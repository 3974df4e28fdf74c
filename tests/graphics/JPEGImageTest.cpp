// TJPEGImage: pixels, EXIF orientation, the DCT scale used for a box, and
// the shared decoded data of copies.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/JPEGImage.h"

namespace {

// Successive calls in one folder reuse the same file name, so a test that loads several pictures
// overwrites the earlier file.
TJPEGImage LoadJpeg(const TFixtureFolder& folder, const QByteArray& bytes) {
  TJPEGImage image;
  image.LoadFromFile(folder.Write("photo.jpg", bytes));
  return image;
}

}  // namespace

TEST(JPEGImage, DecodesThePictureAtTheScaleTheBoxNeeds) {
  TFixtureFolder folder;
  const TJPEGImage image = LoadJpeg(folder, JpegBytes(QuartersImage(1600, 1200)));
  EXPECT_EQ(image.Width(), 1600);
  EXPECT_EQ(image.Height(), 1200);
  struct TCase {
    const char* What;
    int BoxWidth, BoxHeight, ImageWidth, ImageHeight;
  };
  // The choice is the smallest of 1/8, 1/4, 1/2 and 1 that covers the box. For 225 x 153 an eighth
  // gives 200 x 150, too small both ways, so a quarter gives 400 x 300. An empty box is covered by
  // an eighth already.
  const TCase cases[] = {
      {"an eighth fills the box exactly", 200, 150, 200, 150},
      {"the preview's box: a quarter", 225, 153, 400, 300},
      {"a half fills the box exactly", 800, 600, 800, 600},
      {"a pixel wider than a half: the whole", 801, 600, 1600, 1200},
      {"a box larger than the picture", 3000, 3000, 1600, 1200},
      {"an empty box: the smallest scale", 0, 0, 200, 150},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const QImage decoded = image.ImageForSize(c.BoxWidth, c.BoxHeight);
    EXPECT_EQ(decoded.size(), QSize(c.ImageWidth, c.ImageHeight));
    EXPECT_EQ(QuarterNames(decoded), "RGBW");
  }
}

TEST(JPEGImage, ChoosesTheSmallestScaleThatCoversTheBox) {
  struct TCase {
    const char* What;
    int ImageWidth, ImageHeight, BoxWidth, BoxHeight, Denominator;
  };
  // Scaled sizes round up: 1793 / 8 is 224.125 and becomes 225, just enough, while 1792 / 8 is
  // exactly 224 and falls short. The heights 1217 and 1216 do the same around 153.
  const TCase cases[] = {
      {"a large picture: an eighth", 6000, 4000, 225, 153, 8},
      {"a quarter covers", 1600, 1200, 225, 153, 4},
      {"a half covers", 800, 600, 225, 153, 2},
      {"a little larger than the box: the whole", 300, 200, 225, 153, 1},
      {"smaller than the box: the whole", 100, 100, 225, 153, 1},
      {"an eighth just covers the width", 1793, 1224, 225, 153, 8},
      {"an eighth a pixel short in width", 1792, 1224, 225, 153, 4},
      {"an eighth just covers the height", 1800, 1217, 225, 153, 8},
      {"an eighth a pixel short in height", 1800, 1216, 225, 153, 4},
      {"a box as large as the picture", 6000, 4000, 6000, 4000, 1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TJPEGImage::CoveringScaleDenominator(c.ImageWidth, c.ImageHeight, c.BoxWidth, c.BoxHeight), c.Denominator)
        << c.What;
}

// A 64 x 32 picture stored with red, green, blue and white quarters (top left,
// top right, bottom left, bottom right) and each orientation tag: the quarters
// as they must appear upright.
TEST(JPEGImage, HonoursTheExifOrientation) {
  struct TCase {
    int Orientation;
    const char* Quarters;
  };
  const TCase cases[] = {
      {1, "RGBW"}, {2, "GRWB"}, {3, "WBGR"}, {4, "BWRG"}, {5, "RBGW"}, {6, "BRWG"}, {7, "WGBR"}, {8, "GWRB"},
  };
  TFixtureFolder folder;
  const QByteArray stored = JpegBytes(QuartersImage(64, 32));
  // EXIF data may be stored in either byte order, so every orientation is tried in both.
  for (const bool bigEndian : {false, true})
    for (const TCase& c : cases) {
      const TJPEGImage image = LoadJpeg(folder, WithExifOrientation(stored, c.Orientation, bigEndian));
      // Orientations 5 to 8 include a quarter turn, which swaps width and height. With 6 the
      // stored bottom-left blue quarter moves to the top left, giving "BRWG".
      const bool turned = c.Orientation >= 5;
      EXPECT_EQ(image.Orientation(), c.Orientation);
      EXPECT_EQ(image.Width(), turned ? 32 : 64) << c.Orientation;
      EXPECT_EQ(image.Height(), turned ? 64 : 32) << c.Orientation;
      const QImage full = image.ImageForSize(image.Width(), image.Height());
      EXPECT_EQ(full.size(), QSize(image.Width(), image.Height())) << c.Orientation;
      EXPECT_EQ(QuarterNames(full), c.Quarters) << "orientation " << c.Orientation;
      // An eighth of the picture is 8 x 4, or 4 x 8 when turned, and covers this box, so the
      // orientation is also checked on a scaled decode.
      EXPECT_EQ(QuarterNames(image.ImageForSize(4, 4)), c.Quarters) << "orientation " << c.Orientation << " at 1/8";
    }
}

TEST(JPEGImage, ATurnedPhotoMeasuresTheBoxUpright) {
  TFixtureFolder folder;
  // Stored 1600 x 1200, shown 1200 x 1600: a 300 x 400 box is covered at 1/4.
  const TJPEGImage image = LoadJpeg(folder, WithExifOrientation(JpegBytes(QuartersImage(1600, 1200)), 6));
  EXPECT_EQ(image.ScaleDenominatorFor(300, 400), 4);
  EXPECT_EQ(image.ImageForSize(300, 400).size(), QSize(300, 400));
  // Shown upright, a quarter is 300 wide, too narrow for 400, so a half is needed. Measuring the
  // stored 1600 x 1200 instead would accept a quarter, which is what this line rules out.
  EXPECT_EQ(image.ScaleDenominatorFor(400, 300), 2);
}

TEST(JPEGImage, AnUnreadableOrientationCountsAsUpright) {
  TFixtureFolder folder;
  const QByteArray stored = JpegBytes(QuartersImage(64, 32));
  // Valid orientations run from 1 to 8; these values lie just below, just above and far above that
  // range.
  for (const int orientation : {0, 9, 0x4000}) {
    const TJPEGImage image = LoadJpeg(folder, WithExifOrientation(stored, orientation));
    EXPECT_EQ(image.Orientation(), 1);
    EXPECT_EQ(image.Width(), 64);
  }
}

TEST(JPEGImage, ReadsGreyPictures) {
  TFixtureFolder folder;
  const QImage grey = QuartersImage(32, 32).convertToFormat(QImage::Format_Grayscale8);
  const TJPEGImage image = LoadJpeg(folder, JpegBytes(grey));
  const QImage decoded = image.ImageForSize(32, 32);
  for (const QPoint at : {QPoint(8, 8), QPoint(24, 8), QPoint(8, 24), QPoint(24, 24)}) {
    const QRgb pixel = decoded.pixel(at);
    // JPEG is lossy, so the level may differ a little from the source. The three channels must
    // still agree exactly, since they come from one grey value.
    EXPECT_NEAR(qRed(pixel), qGray(grey.pixel(at)), 6);
    EXPECT_EQ(qRed(pixel), qGreen(pixel));
    EXPECT_EQ(qRed(pixel), qBlue(pixel));
  }
}

TEST(JPEGImage, ReadsProgressiveAndAdobeCmykPictures) {
  TFixtureFolder folder;
  const QImage source = QuartersImage(64, 48);
  EXPECT_EQ(QuarterNames(LoadJpeg(folder, ProgressiveJpegBytes(source)).ImageForSize(64, 48)), "RGBW");
  EXPECT_EQ(QuarterNames(LoadJpeg(folder, AdobeCmykJpegBytes(source)).ImageForSize(64, 48)), "RGBW");
  // An 8 x 6 box is an eighth of 64 x 48, so the CMYK conversion is checked on a scaled decode as
  // well.
  EXPECT_EQ(QuarterNames(LoadJpeg(folder, AdobeCmykJpegBytes(source)).ImageForSize(8, 6)), "RGBW");
}

TEST(JPEGImage, AProgressivePictureCutShortIsAnError) {
  TFixtureFolder folder;
  // Quickly changing colours give the encoder detail to store in the later scans, so that the cuts
  // below remove real picture data.
  QImage busy(96, 64, QImage::Format_RGB32);
  for (int y = 0; y < busy.height(); ++y)
    for (int x = 0; x < busy.width(); ++x) busy.setPixel(x, y, qRgb(x * 5 % 256, (x * y) % 256, y * 7 % 256));
  const QByteArray bytes = ProgressiveJpegBytes(busy);
  // Confirms that the encoder really wrote a progressive frame; otherwise the cuts would test an
  // ordinary JPEG.
  ASSERT_TRUE(bytes.contains(QByteArray("\xFF\xC2", 2)));  // a progressive frame
  for (const double kept : {0.5, 0.8, 0.95}) {
    TJPEGImage image;
    // A progressive file cut late can still yield a coarse whole picture, so even 95 percent of
    // the bytes must be refused.
    EXPECT_THROW(image.LoadFromFile(folder.Write("cut.jpg", Truncated(bytes, kept))), EJPEG) << kept;
    EXPECT_TRUE(image.Empty());
  }
}

TEST(JPEGImage, CopiesShareTheCompressedBytesAndOutliveTheOriginal) {
  TFixtureFolder folder;
  // Held by pointer so that the original can be destroyed before the copy is asked to decode.
  auto original = std::make_unique<TJPEGImage>(LoadJpeg(folder, JpegBytes(QuartersImage(64, 48))));
  const std::unique_ptr<TGraphic> copy = original->Clone();
  original.reset();
  EXPECT_EQ(copy->ClassName(), "TJPEGImage");
  EXPECT_EQ(copy->Width(), 64);
  EXPECT_EQ(QuarterNames(copy->ImageForSize(64, 48)), "RGBW");
}

TEST(JPEGImage, AFailedLoadKeepsThePictureHeldBefore) {
  TFixtureFolder folder;
  TJPEGImage image = LoadJpeg(folder, JpegBytes(QuartersImage(64, 48)));
  // The second load fails halfway through its data, and the checks after it show that size and
  // pixels still come from the first.
  EXPECT_THROW(image.LoadFromFile(folder.Write("bad.jpg", Truncated(JpegBytes(QuartersImage(64, 48)), 0.5))), EJPEG);
  EXPECT_EQ(image.Width(), 64);
  EXPECT_EQ(QuarterNames(image.ImageForSize(64, 48)), "RGBW");
}

TEST(JPEGImage, AMissingEndMarkerLosesNothing) {
  TFixtureFolder folder;
  const QByteArray bytes = JpegBytes(QuartersImage(64, 48));
  // The last two bytes are the end-of-image marker. Removing just these leaves the compressed data
  // complete, unlike the cuts that must fail.
  ASSERT_TRUE(bytes.endsWith("\xFF\xD9"));
  const TJPEGImage image = LoadJpeg(folder, bytes.left(bytes.size() - 2));
  EXPECT_EQ(QuarterNames(image.ImageForSize(64, 48)), "RGBW");
}

TEST(JPEGImage, AnEmptyImageDrawsNothing) {
  const TJPEGImage image;
  EXPECT_TRUE(image.Empty());
  // With no data loaded, asking for a size gives a null image rather than an exception.
  EXPECT_TRUE(image.ImageForSize(10, 10).isNull());
}
