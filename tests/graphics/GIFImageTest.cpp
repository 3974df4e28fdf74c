// TGIFImage: the first image on the logical screen, transparency, interlaced
// rows.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/GIFImage.h"

namespace {

// Palette indices: 0 black, 1 red, 2 green, 3 blue. A frame whose row y is
// coloured 1 + y % 3, with column 0 in colour 0.
TGifFrame StripedFrame(int left, int top, int width, int height, bool interlaced) {
  // Pixels are kept in top-to-bottom order even for an interlaced frame; GifBytes reorders the
  // rows when writing. The black column 0 makes a horizontal shift visible too.
  TGifFrame frame{left, top, width, height, interlaced, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.Pixels.push_back(x == 0 ? 0 : static_cast<std::uint8_t>(1 + y % 3));
  return frame;
}

TGIFImage LoadGif(const QByteArray& bytes) {
  TFixtureFolder folder;
  TGIFImage image;
  image.LoadFromFile(folder.Write("picture.gif", bytes));
  return image;
}

// Transparency has to be tested first, because ColourName ignores alpha and would still give a
// transparent pixel a colour letter.
std::string Column(const QImage& image, int x) {
  std::string names;
  for (int y = 0; y < image.height(); ++y)
    names += qAlpha(image.pixel(x, y)) == 0 ? '.' : ColourName(image.pixel(x, y));
  return names;
}

}  // namespace

TEST(GIFImage, ReadsPlainAndInterlacedRows) {
  for (const bool interlaced : {false, true}) {
    // Eleven rows put at least one row into each of the four interlace passes: 0 and 8, then 4,
    // then 2, 6 and 10, then the odd rows.
    const TGIFImage image = LoadGif(GifBytes(4, 11, {StripedFrame(0, 0, 4, 11, interlaced)}));
    ASSERT_EQ(image.Width(), 4);
    ASSERT_EQ(image.Height(), 11);
    EXPECT_EQ(Column(image.Image(), 2), "RGBRGBRGBRG") << interlaced;
    EXPECT_EQ(Column(image.Image(), 0), "KKKKKKKKKKK") << interlaced;
  }
}

TEST(GIFImage, PlacesTheFirstImageOnTheScreenAndKeepsOnlyIt) {
  TGifFrame second = StripedFrame(0, 0, 6, 5, false);
  // The second frame covers the screen in blue, so drawing it would turn the expected dots and
  // letters into B.
  std::fill(second.Pixels.begin(), second.Pixels.end(), 3);
  // The first frame covers columns 2 to 4 and rows 1 to 3; the rest of the 6 x 5 screen stays
  // transparent.
  const TGIFImage image = LoadGif(GifBytes(6, 5, {StripedFrame(2, 1, 3, 3, false), second}));
  ASSERT_EQ(image.Width(), 6);
  ASSERT_EQ(image.Height(), 5);
  EXPECT_EQ(Column(image.Image(), 1), ".....");
  EXPECT_EQ(Column(image.Image(), 2), ".KKK.");
  EXPECT_EQ(Column(image.Image(), 3), ".RGB.");
}

TEST(GIFImage, TheTransparentColourIsTransparent) {
  // Index 2 is green, which StripedFrame uses where y % 3 is 1, so row 1 alone becomes
  // transparent, and column 0 keeps its black.
  const TGIFImage image = LoadGif(GifBytes(4, 3, {StripedFrame(0, 0, 4, 3, false)}, 2));
  EXPECT_EQ(Column(image.Image(), 1), "R.B");
  EXPECT_EQ(Column(image.Image(), 0), "KKK");
}

TEST(GIFImage, AFrameBeyondTheScreenWidensThePicture) {
  // The frame ends at 1 + 3 = 4 in both directions, past the 2 x 2 screen.
  const TGIFImage image = LoadGif(GifBytes(2, 2, {StripedFrame(1, 1, 3, 3, false)}));
  EXPECT_EQ(image.Width(), 4);
  EXPECT_EQ(image.Height(), 4);
  EXPECT_EQ(Column(image.Image(), 3), ".RGB");
}

TEST(GIFImage, AFileWithoutAnImageIsNotValid) {
  QByteArray bytes = GifBytes(4, 4, {});
  TFixtureFolder folder;
  TGIFImage image;
  try {
    image.LoadFromFile(folder.Write("none.gif", bytes));
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "GIF image is not valid");
  }
}
