/*
 * Feeds generated pictures, damaged copies of them and plain bytes to WriteThumbnail through file
 * handles and checks what comes back. A table pairs a function that makes a picture with the box
 * size and the expected size and corner colours; one parameterized test runs it, decoding the
 * written JPEG and sampling near its corners. The remaining tests pin the outcomes a caller must
 * tell apart: a size when a thumbnail was written, an empty result when the bytes are no known
 * picture, and an exception for damage, a failed write or a size out of range. A picture that is
 * refused or damaged must leave the destination empty.
 */
#include "imaging/Thumbnailer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fcntl.h>
#include <functional>
#include <random>

#include "base/Exceptions.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/imaging/MemoryFile.h"

namespace {

struct TCorners {
  TRgb TopLeft, TopRight, BottomLeft, BottomRight;
};

// The stored corners of a picture whose upright corners are red, green, blue
// and yellow, for each EXIF orientation: where the stored first row and first
// column stand when the picture is upright, as the standard defines it.
const TCorners StoredCorners[9] = {
    {},
    {Red, Green, Blue, Yellow},  // 1: first row at the top, first column at the left
    {Green, Red, Yellow, Blue},  // 2: top, right
    {Yellow, Blue, Green, Red},  // 3: bottom, right
    {Blue, Yellow, Red, Green},  // 4: bottom, left
    {Red, Blue, Green, Yellow},  // 5: left, top
    {Green, Yellow, Red, Blue},  // 6: right, top
    {Yellow, Green, Blue, Red},  // 7: right, bottom
    {Blue, Red, Yellow, Green},  // 8: left, bottom
};
constexpr TCorners Upright{Red, Green, Blue, Yellow};

// Builds a picture that is upright only once its EXIF orientation is applied. Orientations 5 to 8
// exchange rows and columns, so those are stored as 480 x 640; all eight then come out as 640 x
// 480 and can share one expected thumbnail of 64 x 48.
std::string OrientedJpeg(int orientation) {
  const bool swap = orientation >= 5;
  // The orientation is the index itself, which is why the table starts with an empty entry: valid
  // values are 1 to 8.
  const TCorners& c = StoredCorners[orientation];
  return MakeJpeg(Quadrants(swap ? 480 : 640, swap ? 640 : 480, c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight),
                  TJpegColour::Rgb, false, {{App1, MakeExif(orientation, false)}});
}

TRaster QuadrantPicture(int width, int height) { return Quadrants(width, height, Red, Green, Blue, Yellow); }

// Returns one alpha byte per pixel, row by row, the layout MakePng is given next to the colours.
// For an odd width the middle column is transparent, as width / 2 rounds down.
std::vector<std::uint8_t> HalfTransparent(int width, int height) {
  // The left half opaque, the right half fully transparent.
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) alpha[static_cast<std::size_t>(y) * width + x] = x < width / 2 ? 255 : 0;
  return alpha;
}

// One row of the table. Bytes is a function, so a picture is encoded only when its own test runs,
// not when the test program lists its tests.
struct TPictureCase {
  std::string What;
  std::function<std::string()> Bytes;
  // The side of the square box handed to WriteThumbnail; Expected is the size after fitting the
  // picture into it with its proportions kept.
  int Size;
  TPictureSize Expected;
  TCorners Corners;
  // How far a sampled colour may be from the expected one. Cases that start from a lossless source
  // mostly set a tighter value, since only the thumbnail's own JPEG encoding adds error there.
  int Tolerance = 24;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const TPictureCase& c, std::ostream* out) { *out << c.What; }

std::vector<TPictureCase> PictureCases() {
  std::vector<TPictureCase> cases;
  for (int orientation = 1; orientation <= 8; ++orientation)
    cases.push_back({"JpegOrientation" + std::to_string(orientation),
                     [=] { return OrientedJpeg(orientation); },
                     64,
                     {64, 48},
                     Upright});
  // The luma of the four colours, 0.299 R + 0.587 G + 0.114 B: red gives 0.299 * 255 = 76, green
  // 150, blue 29, and yellow, as red plus green, 226.
  const TCorners greyCorners{{76, 76, 76}, {150, 150, 150}, {29, 29, 29}, {226, 226, 226}};
  const TCorners wide{Red, Green, Blue, Yellow};
  // The GIF case captures this by value and passes the address of its own copy. A reference
  // capture would dangle, because the functions run long after PictureCases has returned.
  const TRgb transparentGreen{Green};
  // The expected sizes follow from the long side filling the box and the short side being rounded:
  // 300 x 200 into 100 gives 200 * 100 / 300 = 66.7, hence 67. A picture smaller than the box
  // keeps its size, as 40 x 20 does in 240.
  cases.insert(
      cases.end(),
      {
          {"ProgressiveJpeg",
           [] { return MakeJpeg(QuadrantPicture(600, 400), TJpegColour::Rgb, true); },
           240,
           {240, 160},
           wide},
          {"AdobeCmykJpeg",
           [] { return MakeJpeg(QuadrantPicture(300, 200), TJpegColour::AdobeCmyk); },
           100,
           {100, 67},
           wide},
          {"GreyJpeg",
           [] {
             return MakeJpeg(Quadrants(400, 400, {76, 76, 76}, {150, 150, 150}, {29, 29, 29}, {226, 226, 226}),
                             TJpegColour::Grey);
           },
           50,
           {50, 50},
           greyCorners},
          {"SmallJpegIsNotEnlarged", [] { return MakeJpeg(QuadrantPicture(40, 20)); }, 240, {40, 20}, wide, 40},
          {"Bmp24BottomUp", [] { return MakeBmp(QuadrantPicture(90, 60), 24); }, 45, {45, 30}, wide, 12},
          {"Bmp32TopDown", [] { return MakeBmp(QuadrantPicture(90, 60), 32, false, true); }, 45, {45, 30}, wide, 12},
          {"Bmp16", [] { return MakeBmp(QuadrantPicture(90, 60), 16); }, 45, {45, 30}, wide, 10},
          {"Bmp8", [] { return MakeBmp(QuadrantPicture(90, 60), 8); }, 45, {45, 30}, wide, 12},
          {"Bmp4", [] { return MakeBmp(QuadrantPicture(90, 60), 4); }, 45, {45, 30}, wide, 12},
          {"Bmp1",
           [] { return MakeBmp(Quadrants(90, 60, Black, White, White, Black), 1); },
           45,
           {45, 30},
           {Black, White, White, Black},
           12},
          {"BmpRle8", [] { return MakeBmp(QuadrantPicture(600, 60), 8, true); }, 300, {300, 30}, wide, 12},
          {"BmpRle4", [] { return MakeBmp(QuadrantPicture(90, 60), 4, true); }, 45, {45, 30}, wide, 12},
          {"AnimatedGifFirstFrame",
           [] {
             // The second frame is black all over, so a thumbnail taken from it, or from both
             // frames drawn together, would miss the colours of the first.
             return MakeGif({QuadrantPicture(80, 80), Quadrants(80, 80, Black, Black, Black, Black)}, false);
           },
           40,
           {40, 40},
           wide,
           12},
          {"InterlacedGif", [] { return MakeGif({QuadrantPicture(80, 80)}, true); }, 40, {40, 40}, wide, 12},
          {"GifTransparentIsWhite",
           [=] { return MakeGif({QuadrantPicture(80, 80)}, false, &transparentGreen); },
           40,
           {40, 40},
           {Red, White, Blue, Yellow},
           12},
          {"PngAlphaOntoWhite",
           [] { return MakePng(QuadrantPicture(80, 40), 8, HalfTransparent(80, 40)); },
           40,
           {40, 20},
           {Red, White, Blue, White},
           12},
          {"Png16Bit", [] { return MakePng(QuadrantPicture(80, 40), 16); }, 40, {40, 20}, wide, 12},
          {"PngPalette",
           [] { return MakePng(QuadrantPicture(80, 40), 8, {}, TPngColour::Palette); },
           40,
           {40, 20},
           wide,
           12},
          {"PngGrey",
           [] { return MakePng(Quadrants(80, 40, Black, White, White, Black), 8, {}, TPngColour::Grey); },
           40,
           {40, 20},
           {Black, White, White, Black},
           12},
      });
  return cases;
}

class ThumbnailPictures : public testing::TestWithParam<TPictureCase> {};

// The thumbnail as the encoder wrote it adds JPEG's own small error.
TEST_P(ThumbnailPictures, IsUprightFittedAndTrue) {
  const TPictureCase& c = GetParam();
  TMemoryFile source(c.Bytes()), destination;
  const auto size = WriteThumbnail(source.Handle(), destination.Handle(), c.Size);
  // Fatal, because the next line dereferences the result.
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(*size, c.Expected);
  const TReadBack back = ReadBackJpeg(destination.Bytes());
  // The decoded size is checked apart from the returned one: a wrong return value and a wrongly
  // sized JPEG are different failures. Both checks are fatal, as the sample points below are
  // derived from these sizes.
  ASSERT_EQ(back.Pixels.Width, c.Expected.Width);
  ASSERT_EQ(back.Pixels.Height, c.Expected.Height);
  // Samples lie a sixth of the way in from each edge, clear of the seams where the filter blends
  // two quadrants. For 64 x 48 that is dx 10 and dy 8, so the right column is at x = 53 and the
  // bottom row at y = 39, while the seams are at 32 and 24.
  const int w = back.Pixels.Width, h = back.Pixels.Height, dx = w / 6, dy = h / 6;
  const struct {
    const char* Where;
    int X, Y;
    TRgb Expected;
  } corners[] = {{"top left", dx, dy, c.Corners.TopLeft},
                 {"top right", w - 1 - dx, dy, c.Corners.TopRight},
                 {"bottom left", dx, h - 1 - dy, c.Corners.BottomLeft},
                 {"bottom right", w - 1 - dx, h - 1 - dy, c.Corners.BottomRight}};
  for (const auto& corner : corners) {
    const TRgb seen = PixelAt(back.Pixels, corner.X, corner.Y);
    EXPECT_TRUE(Near(seen, corner.Expected, c.Tolerance))
        << corner.Where << ": " << Describe(seen) << ", expected " << Describe(corner.Expected);
  }
}

// What becomes the last part of the test's name, so it must be unique within the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ThumbnailPictures, testing::ValuesIn(PictureCases()),
                         [](const testing::TestParamInfo<TPictureCase>& info) { return info.param.What; });

TEST(Thumbnailer, AFineCheckerboardBecomesEvenGrey) {
  // Nearest-neighbour sampling would give black or white; an area filter
  // gives the mean everywhere, also where the box cuts pixels (500 -> 77).
  for (const int size : {64, 77}) {
    SCOPED_TRACE(size);
    TMemoryFile source(MakePng(Checkerboard(500, 500), 8)), destination;
    ASSERT_TRUE(WriteThumbnail(source.Handle(), destination.Handle(), size));
    const TReadBack back = ReadBackJpeg(destination.Bytes());
    // The step is odd, so the samples alternate between even and odd coordinates; an even step
    // could land on one colour of a surviving pattern each time. At size 64 it visits 10 x 10
    // points, from 0 to 63.
    for (int y = 0; y < back.Pixels.Height; y += 7)
      for (int x = 0; x < back.Pixels.Width; x += 7)
        ASSERT_TRUE(Near(PixelAt(back.Pixels, x, y), {128, 128, 128}, 6))
            << x << "," << y << ": " << Describe(PixelAt(back.Pixels, x, y));
  }
}

TEST(Thumbnailer, OtherPicturesGetNoThumbnailAndNothingIsWritten) {
  // The length 24 is given because the first text holds zero bytes; built from the literal alone,
  // the string would end after five characters. The last entry is an empty file.
  for (const std::string& bytes :
       {std::string("RIFF\x10\0\0\0AVI LIST a video", 24), std::string("plain text"), std::string()}) {
    TMemoryFile source(bytes), destination;
    EXPECT_FALSE(WriteThumbnail(source.Handle(), destination.Handle(), 240).has_value());
    EXPECT_EQ(destination.Bytes(), "");
  }
}

// Message is the start of the expected error text: the whole sentence where the wording is fixed
// by the test, otherwise only the part that names the kind of picture.
struct TDamageCase {
  std::string What;
  std::function<std::string()> Bytes;
  std::string Message;
};

TEST(Thumbnailer, ADamagedPictureSaysWhatIsWrong) {
  const std::string jpeg = MakeJpeg(QuadrantPicture(320, 240));
  const std::string progressive = MakeJpeg(QuadrantPicture(320, 240), TJpegColour::Rgb, true);
  const std::string bmp = MakeBmp(QuadrantPicture(90, 60), 24);
  const std::string rle = MakeBmp(QuadrantPicture(90, 60), 8, true);
  const std::string gif = MakeGif({QuadrantPicture(80, 80)}, false);
  const std::string png = MakePng(QuadrantPicture(80, 40), 8);
  std::string flipped = jpeg;
  // Overwrites 40 bytes in the middle with the inverted low byte of their index, so index 1000
  // (0x3E8) becomes 0x17. The headers at the front stay intact and the damage falls further into
  // the file.
  for (std::size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 40; ++i) flipped[i] = static_cast<char>(0xFF ^ i);
  std::string deep = bmp;
  // Offset 28 is the low byte of the bits-per-pixel field: 14 bytes of file header, then 14 bytes
  // into the info header. The depth turns from 24 to 7.
  deep[28] = 7;
  std::string runAway = rle;
  // A run of 200 cannot fit in a row of 90 pixels, wherever it begins.
  runAway[rle.size() - 4] = static_cast<char>(200);  // the last row's last run grows past the row end
  // The functions refer to the strings above, which outlive the loop. In the case without its last
  // scan, the cut falls exactly at the last start-of-scan marker (FF DA), so no segment is broken
  // and the only sign of damage is that the file stops.
  const TDamageCase cases[] = {
      {"TruncatedJpeg", [&] { return jpeg.substr(0, jpeg.size() / 2); },
       "JPEG picture is damaged: Corrupt JPEG data: premature end of data segment"},
      {"TruncatedProgressiveJpeg", [&] { return progressive.substr(0, progressive.size() * 3 / 4); },
       "JPEG picture is damaged: "},
      {"ProgressiveJpegWithoutItsLastScan", [&] { return progressive.substr(0, progressive.rfind("\xFF\xDA")); },
       "JPEG picture is damaged: Premature end of JPEG file"},
      {"JpegHeaderOnly", [&] { return jpeg.substr(0, 20); }, "JPEG picture is damaged: "},
      {"GarbledJpeg", [&] { return flipped; }, "JPEG picture is damaged: "},
      {"TruncatedBmp", [&] { return bmp.substr(0, bmp.size() - 100); },
       "BMP picture is damaged: its pixel data ends early"},
      {"BmpOddDepth", [&] { return deep; }, "BMP picture is damaged: 7 bits per pixel are not supported"},
      {"BmpRunLeavesPicture", [&] { return runAway; },
       "BMP picture is damaged: a run of its pixel data leaves the picture"},
      {"TruncatedGif", [&] { return gif.substr(0, gif.size() / 2); }, "GIF picture is damaged: "},
      {"TruncatedPng", [&] { return png.substr(0, png.size() / 2); }, "PNG picture is damaged: "},
  };
  for (const TDamageCase& c : cases) {
    SCOPED_TRACE(c.What);
    TMemoryFile source(c.Bytes()), destination;
    try {
      WriteThumbnail(source.Handle(), destination.Handle(), 64);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.Message.size()), c.Message) << e.what();
      // There must be a reason after the prefix, which matters for the cases whose Message is the
      // prefix alone. The JPEG prefix is the longest of the kinds tested here.
      EXPECT_GT(std::string(e.what()).size(), std::string("JPEG picture is damaged: ").size()) << e.what();
    }
    // Damage found only late in the pixel data must still surface before the first byte is
    // written.
    EXPECT_EQ(destination.Bytes(), "") << "a damaged picture writes nothing";
  }
}

// Cut and bit-flipped copies of every kind: each gives a thumbnail or a clear
// error (or, without its signature, no thumbnail), nothing else (the sanitizer build watches the readers' memory).
TEST(Thumbnailer, DamagedCopiesOfEveryKindGiveAThumbnailOrAClearError) {
  const std::vector<std::uint8_t> exif = MakeExif(6, true);
  const std::pair<std::string, std::string> pictures[] = {
      {"jpeg", MakeJpeg(QuadrantPicture(96, 64), TJpegColour::Rgb, false, {{App1, exif}})},
      {"progressive jpeg", MakeJpeg(QuadrantPicture(96, 64), TJpegColour::Rgb, true)},
      {"cmyk jpeg", MakeJpeg(QuadrantPicture(96, 64), TJpegColour::AdobeCmyk)},
      {"bmp", MakeBmp(QuadrantPicture(33, 20), 24)},
      {"bmp rle8", MakeBmp(QuadrantPicture(33, 20), 8, true)},
      {"bmp rle4", MakeBmp(QuadrantPicture(33, 20), 4, true)},
      {"bmp 16", MakeBmp(QuadrantPicture(33, 20), 16)},
      {"gif", MakeGif({QuadrantPicture(40, 30), QuadrantPicture(40, 30)}, true)},
      {"png", MakePng(QuadrantPicture(40, 30), 16, HalfTransparent(40, 30))},
  };
  // The fixed seed gives the same flips on every run, so the name and index in a failure message
  // identify one particular copy.
  std::mt19937 random(2024);
  for (const auto& [what, bytes] : pictures) {
    std::vector<std::string> damaged;
    // Cuts at about 40 places: a file of 4100 bytes is cut at 1, 103, 205 and so on. The minimum
    // of 1 keeps the step from being zero, and the loop from never ending, for a file under 40
    // bytes.
    for (std::size_t cut = 1; cut < bytes.size(); cut += std::max<std::size_t>(1, bytes.size() / 40))
      damaged.push_back(bytes.substr(0, cut));
    for (int i = 0; i < 150; ++i) {
      std::string copy = bytes;
      // One to three single-bit flips. Two may hit the same bit and cancel out, which does no
      // harm, as an intact copy simply gives its thumbnail.
      for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips)
        copy[random() % copy.size()] ^= static_cast<char>(1 << (random() % 8));
      damaged.push_back(std::move(copy));
    }
    for (std::size_t i = 0; i < damaged.size(); ++i) {
      TMemoryFile source(damaged[i]), destination;
      try {
        const auto size = WriteThumbnail(source.Handle(), destination.Handle(), 32);
        if (!size) {  // a cut or flip in the signature: not a picture of these kinds
          EXPECT_EQ(destination.Bytes(), "") << what << " " << i;
          continue;
        }
        // Only the range is checked, since a flip in a width or height field changes the
        // proportions. However flat the picture becomes, its short side must not round down to 0.
        EXPECT_TRUE(size->Width >= 1 && size->Height >= 1 && size->Width <= 32 && size->Height <= 32)
            << what << " " << i;
      } catch (const EInvalidGraphic& e) {
        const std::string message = e.what();
        // A flip can also make the header claim enormous dimensions, which is reported as a size
        // limit and not as damage.
        EXPECT_TRUE(message.find("is damaged: ") != std::string::npos || message.starts_with("Picture is too large"))
            << what << " " << i << ": " << message;
      } catch (const std::exception& e) {
        // Any other standard exception, std::bad_alloc for instance, is recorded as a failure, and
        // the loop goes on with the remaining copies.
        ADD_FAILURE() << what << " " << i << ": unexpected " << e.what();
      }
    }
  }
}

TEST(Thumbnailer, AFailedWriteIsAnError) {
  TMemoryFile source(MakeJpeg(QuadrantPicture(640, 480)));
  // This Linux device opens normally but fails each write with "no space left", so the picture is
  // read and scaled as usual and only the output fails.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_THROW(WriteThumbnail(source.Handle(), full, 240), EWriteError);
  close(full);
}

TEST(Thumbnailer, SizesOutsideTheRangeAreRefused) {
  TMemoryFile source(MakeJpeg(QuadrantPicture(64, 64))), destination;
  // 31 and 1025 are the nearest values outside the range on either side.
  for (const int size : {0, 31, 1025}) {
    try {
      WriteThumbnail(source.Handle(), destination.Handle(), size);
      ADD_FAILURE() << size;
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_EQ(std::string(e.what()), "The thumbnail size " + std::to_string(size) + " is outside 32 to 1024");
    }
  }
}

TEST(Thumbnailer, TheCallersFileOffsetNeitherMattersNorMoves) {
  TMemoryFile source(MakeJpeg(QuadrantPicture(64, 64))), destination;
  // An offset of 17 is past the signature, so a reader that started at the current position would
  // not recognise the JPEG.
  ASSERT_EQ(lseek(source.Handle(), 17, SEEK_SET), 17);
  EXPECT_EQ(PictureKindOf(source.Handle()), TPictureKind::Jpeg);
  ASSERT_TRUE(WriteThumbnail(source.Handle(), destination.Handle(), 32));
  // Seeking by 0 from the current position only reports it. This comes after both calls, so it
  // covers the kind check as well as the thumbnail.
  EXPECT_EQ(lseek(source.Handle(), 0, SEEK_CUR), 17);
}

TEST(Thumbnailer, ThumbnailsCarryTheColourProfileOnly) {
  const std::vector<TMarker> markers = {{App1, MakeExif(6, true)}, IccMarker(), XmpMarker(), {Comment, {'h', 'i'}}};
  TMemoryFile source(MakeJpeg(QuadrantPicture(320, 240), TJpegColour::Rgb, false, markers)), destination;
  ASSERT_TRUE(WriteThumbnail(source.Handle(), destination.Handle(), 64));
  const TReadBack back = ReadBackJpeg(destination.Bytes());
  std::vector<int> codes;
  // A JFIF segment describes the file format and is not copied metadata, so it is left out of the
  // comparison.
  for (const TMarker& m : back.Markers)
    if (!(m.Code == App0 && m.Data.size() >= 4 && std::string(m.Data.begin(), m.Data.begin() + 4) == "JFIF"))
      codes.push_back(m.Code);
  // Comparing the whole list also proves that the profile is there once and that EXIF, XMP and the
  // comment are gone.
  EXPECT_EQ(codes, std::vector<int>{App2});
  EXPECT_EQ(back.Pixels.Width, 48);  // turned upright: 240 x 320
}

}  // namespace
