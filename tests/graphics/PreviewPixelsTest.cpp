// The pixels the preview draws of JPEG and GIF pictures, held against those
// the wizard drew before both front ends shared one decoder: each case hashes
// the fixture's bytes (so a changed fixture maker shows as such) and the
// decoded picture's pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/GIFImage.h"
#include "toolkit/graphics/JPEGImage.h"

namespace {

// Takes the running hash as its first argument, so that several pieces can be chained into one
// value; no bytes leave it unchanged. The product is meant to wrap at 64 bits.
std::uint64_t Fnv1a(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ULL;
  return hash;
}

constexpr std::uint64_t FnvStart = 0xCBF29CE484222325ULL;

std::uint64_t BytesHash(const QByteArray& bytes) {
  return Fnv1a(FnvStart, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Size, format and every pixel row.
std::uint64_t PixelsHash(const QImage& image) {
  // Hashed first, so that equal bytes in another shape or pixel format give another value.
  const int header[] = {image.width(), image.height(), static_cast<int>(image.format())};
  std::uint64_t hash = Fnv1a(FnvStart, header, sizeof header);
  // Only the bytes that hold pixels count, as QImage pads rows to 32 bits and the padding is not
  // part of the picture. Five 8-bit pixels hash 5 bytes of an 8-byte row. The depth must be a
  // whole number of bytes.
  const auto rowBytes = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.depth() / 8);
  for (int y = 0; y < image.height(); ++y) hash = Fnv1a(hash, image.constScanLine(y), rowBytes);
  return hash;
}

// Smooth colours and fine detail, so that a different transform, upsampling
// or colour conversion changes many pixels.
QImage Textured(int width, int height) {
  // Red grows with x and green with y, while blue jumps between neighbours in steps of 32: at x =
  // 5, y = 3 it is (5 ^ 3) * 32 = 192.
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, ((x ^ y) & 7) * 32));
  return image;
}

// Row 0 reads 0 1 2 3 and row 1 reads 2 3 0 1, so adjacent rows always differ and a row put in the
// wrong place can show.
TGifFrame PatternFrame(int left, int top, int width, int height, bool interlaced) {
  TGifFrame frame{left, top, width, height, interlaced, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.Pixels.push_back(static_cast<std::uint8_t>((x + 2 * y) % 4));
  return frame;
}

// One drawing: the fixture's maker, the file name to store it under, the box to draw into and the
// two expected hashes. Name also matters to Draw, which picks the decoder by its ending.
struct TCase {
  const char* What;
  std::function<QByteArray()> Bytes;
  const char* Name;
  int BoxWidth, BoxHeight;
  std::uint64_t BytesHash, PixelsHash;
};

// Goes through a file because the graphics load by path. Cases with the same name overwrite each
// other's file, which is harmless as each is drawn before the next is written.
QImage Draw(const TFixtureFolder& folder, const TCase& c) {
  const std::string path = folder.Write(c.Name, c.Bytes());
  if (std::string(c.Name).ends_with(".gif")) {
    TGIFImage gif;
    gif.LoadFromFile(path);
    return gif.ImageForSize(c.BoxWidth, c.BoxHeight);
  }
  TJPEGImage jpeg;
  jpeg.LoadFromFile(path);
  return jpeg.ImageForSize(c.BoxWidth, c.BoxHeight);
}

}  // namespace

// If both hashes of a case differ, the fixture or its encoder has changed and the pixels say
// little; if only the pixel hash differs, the drawing has.
TEST(PreviewPixels, AreThoseDrawnBeforeTheDecodersWereShared) {
  const auto baseline = [] { return JpegBytes(Textured(203, 131), 90); };
  const auto grey = [] { return JpegBytes(Textured(97, 61).convertToFormat(QImage::Format_Grayscale8)); };
  const auto progressive = [] { return ProgressiveJpegBytes(Textured(150, 100)); };
  const auto cmyk = [] { return AdobeCmykJpegBytes(Textured(120, 72)); };
  const auto turned = [](int orientation) {
    // The orientation is captured by value, as the returned maker runs after this call has ended.
    return [orientation] { return WithExifOrientation(JpegBytes(Textured(90, 50)), orientation); };
  };
  // The 7 x 6 frame at 2, 1 leaves a border of the 12 x 9 screen uncovered, and index 2 of the
  // pattern is transparent, so both kinds of gap are drawn.
  const auto gif = [] { return GifBytes(12, 9, {PatternFrame(2, 1, 7, 6, false)}, 2); };
  const auto interlacedGif = [] { return GifBytes(5, 13, {PatternFrame(0, 0, 5, 13, true)}); };
  const TCase cases[] = {
      {"baseline, whole", baseline, "a.jpg", 203, 131, 0xFE8DD9309D4AF588ULL, 0x7919CEC52B12216EULL},
      {"baseline, a half", baseline, "a.jpg", 100, 60, 0xFE8DD9309D4AF588ULL, 0xC4A8BEAAE8E9BC92ULL},
      {"baseline, a quarter", baseline, "a.jpg", 50, 30, 0xFE8DD9309D4AF588ULL, 0x571B3746AF6B9D2AULL},
      {"baseline, an eighth", baseline, "a.jpg", 20, 10, 0xFE8DD9309D4AF588ULL, 0xBC81C9504A509F35ULL},
      {"grey, whole", grey, "g.jpg", 97, 61, 0x2D4F83C379F24A30ULL, 0x85FF140B4D75453EULL},
      {"grey, a half", grey, "g.jpg", 40, 30, 0x2D4F83C379F24A30ULL, 0x272C6FC09785A21CULL},
      {"progressive, whole", progressive, "p.jpg", 150, 100, 0xCBDF833A0E1F502EULL, 0xD7500F7A76B26CC6ULL},
      {"progressive, a quarter", progressive, "p.jpg", 30, 20, 0xCBDF833A0E1F502EULL, 0x2270C02F31F67C51ULL},
      {"Adobe CMYK, whole", cmyk, "c.jpg", 120, 72, 0x5E6F2A93C5AD2273ULL, 0xADBCD36F016E9BA2ULL},
      {"Adobe CMYK, a half", cmyk, "c.jpg", 60, 36, 0x5E6F2A93C5AD2273ULL, 0x1F9744D5CA8E722EULL},
      {"turned clockwise, whole", turned(6), "t6.jpg", 50, 90, 0xCC19CEB5680A3530ULL, 0x6BE9FA3EBE1929B9ULL},
      {"turned clockwise, an eighth", turned(6), "t6.jpg", 5, 5, 0xCC19CEB5680A3530ULL, 0x62F1E6795F1D22FULL},
      {"upside down, a half", turned(3), "t3.jpg", 45, 25, 0x484415FDCC1995BULL, 0xAB2D1F02B5BEB033ULL},
      {"mirrored and turned, whole", turned(5), "t5.jpg", 50, 90, 0xD42D2FDFA9957E49ULL, 0x3357570396814CADULL},
      {"GIF frame on a larger screen, transparent colour", gif, "f.gif", 12, 9, 0x2DD185710C00B358ULL,
       0x30B1C5825DE78E49ULL},
      {"interlaced GIF", interlacedGif, "i.gif", 5, 13, 0xDA4DFD75C867CF93ULL, 0xFFE1C3A4688E2A0CULL},
  };
  TFixtureFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // EXPECT rather than ASSERT, so the pixels are still compared after a mismatch and the
    // remaining cases still run.
    EXPECT_EQ(BytesHash(c.Bytes()), c.BytesHash);
    const QImage drawn = Draw(folder, c);
    EXPECT_EQ(PixelsHash(drawn), c.PixelsHash);
  }
}
