// TBitmap: BMP files of the usual depths and compressions, checked before Qt
// reads them.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

// BMP fields are little-endian, so the low byte goes first: 257 becomes 01 01 and 40 becomes 28
// 00.
void PutU16(QByteArray& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void PutU32(QByteArray& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// A 4 x 2 bitmap of 8 bits with a two-colour palette (red, blue), bottom row
// first; rle8 stores it run-length encoded.
QByteArray EightBitBmp(bool rle8, const QByteArray& pixels) {
  QByteArray info;
  PutU32(info, 40);
  PutU32(info, 4);
  PutU32(info, 2);
  PutU16(info, 1);
  PutU16(info, 8);
  // The run-length flag changes this field alone; the caller has to pass pixel bytes that match
  // it.
  PutU32(info, rle8 ? 1 : 0);
  PutU32(info, static_cast<std::uint32_t>(pixels.size()));
  PutU32(info, 2835);
  PutU32(info, 2835);
  PutU32(info, 2);
  PutU32(info, 0);
  QByteArray palette;
  // Written low byte first, this becomes 00 00 FF 00, the blue, green, red, reserved order of a
  // BMP palette, which makes index 0 red and index 1 blue.
  PutU32(palette, 0x00FF0000);
  PutU32(palette, 0x000000FF);
  QByteArray file("BM");
  PutU32(file, static_cast<std::uint32_t>(14 + info.size() + palette.size() + pixels.size()));
  PutU32(file, 0);
  // Pixels start after the 14-byte file header, the 40-byte info header and 8 bytes of palette, at
  // offset 62.
  PutU32(file, static_cast<std::uint32_t>(14 + info.size() + palette.size()));
  return file + info + palette + pixels;
}

// The explicit length keeps the zero bytes, which would otherwise end the string early. Rows of
// four one-byte pixels already fill a multiple of four, so no padding is needed.
const QByteArray BottomBlueTopRed("\1\1\1\1\0\0\0\0", 8);
// Runs: 4 x colour 1, end of line, 4 x colour 0, end of bitmap.
const QByteArray RunLengthBlueRed("\4\1\0\0\4\0\0\1", 8);

// Samples column 0 alone, one letter for each row from the top, so the bottom-up files above must
// give "RB".
std::string RowColours(const QImage& image) {
  std::string names;
  for (int y = 0; y < image.height(); ++y) names += ColourName(image.pixel(0, y));
  return names;
}

}  // namespace

TEST(Bitmap, ReadsTwentyFourBitFilesPixelForPixel) {
  TFixtureFolder folder;
  const QImage source = QuartersImage(9, 7);
  TBitmap bitmap;
  bitmap.LoadFromFile(folder.Write("q.bmp", BmpBytes(source)));
  ASSERT_EQ(bitmap.Width(), 9);
  ASSERT_EQ(bitmap.Height(), 7);
  // An odd width of 9 gives 27 bytes a row, padded to 28 in the file, so a reader that ignores the
  // padding would drift from the second row on.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(bitmap.Image().pixel(x, y), source.pixel(x, y)) << x << "," << y;
}

TEST(Bitmap, ReadsPaletteAndRunLengthFiles) {
  TFixtureFolder folder;
  TBitmap plain, runLength;
  plain.LoadFromFile(folder.Write("plain.bmp", EightBitBmp(false, BottomBlueTopRed)));
  runLength.LoadFromFile(folder.Write("rle.bmp", EightBitBmp(true, RunLengthBlueRed)));
  EXPECT_EQ(RowColours(plain.Image()), "RB");
  EXPECT_EQ(RowColours(runLength.Image()), "RB");
}

TEST(Bitmap, RefusesInconsistentHeaders) {
  struct TCase {
    const char* Name;
    QByteArray Bytes;
  };
  // The stream stops after the count 4, before the colour that belongs to it.
  QByteArray noEnd = EightBitBmp(true, QByteArray("\4\1\0\0\4", 5));
  // A zero followed by 9 announces nine literal pixels, but two bytes follow.
  QByteArray longAbsolute = EightBitBmp(true, QByteArray("\0\x09\1\1", 4));
  QByteArray paletteTooLarge = EightBitBmp(false, BottomBlueTopRed);
  // Byte 32 of the info header starts the little-endian count of used colours; setting its two low
  // bytes to 1 gives 1 + 256.
  paletteTooLarge[14 + 32] = '\1';  // colours used: 257
  paletteTooLarge[14 + 33] = '\1';
  QByteArray topDownRle = EightBitBmp(true, RunLengthBlueRed);
  topDownRle[14 + 8] = '\xFE';  // height -2
  topDownRle[14 + 9] = topDownRle[14 + 10] = topDownRle[14 + 11] = '\xFF';
  const TCase cases[] = {
      {"run-length stream cut short", noEnd},
      {"absolute run past the end", longAbsolute},
      {"more colours than the bit count allows", paletteTooLarge},
      {"top-down run-length bitmap", topDownRle},
      {"rows missing", EightBitBmp(false, BottomBlueTopRed.left(6))},
  };
  TFixtureFolder folder;
  for (const TCase& c : cases) {
    // Starting with a 2 x 2 picture lets the width check after the refusal show that a failed load
    // leaves the old picture in place.
    TBitmap bitmap(QuartersImage(2, 2));
    try {
      bitmap.LoadFromFile(folder.Write("bad.bmp", c.Bytes));
      ADD_FAILURE() << c.Name << ": loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Bitmap image is not valid") << c.Name;
    }
    EXPECT_EQ(bitmap.Width(), 2) << c.Name;
  }
}

TEST(Bitmap, CloneAndSetImageShareNothingVisible) {
  TBitmap bitmap(QuartersImage(4, 4));
  const std::unique_ptr<TGraphic> copy = bitmap.Clone();
  // Clearing the original after cloning shows that the copy keeps its own picture.
  bitmap.SetImage(QImage());
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(copy->Width(), 4);
  EXPECT_EQ(QuarterNames(copy->ImageForSize(100, 100)), "RGBW");
}
