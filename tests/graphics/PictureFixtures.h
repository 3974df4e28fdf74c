#pragma once
// Small picture files made on the spot for the decoder tests.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// A folder of fixture files that disappears with the test.
class TFixtureFolder {
public:
  // The file's path in the folder; the folder's own for "".
  std::string Path(const std::string& name) const;
  std::string Write(const std::string& name, const QByteArray& bytes) const;

private:
  TTempFolder FFolder;
};

QByteArray ReadBytes(const std::string& path);

// A picture of four coloured quarters: red top left, green top right, blue
// bottom left, white bottom right.
QImage QuartersImage(int width, int height);
// The colours of the four quarters of a picture, sampled at their centres, in
// the order top left, top right, bottom left, bottom right.
std::vector<QRgb> QuarterColours(const QImage& image);
// The nearest of red, green, blue, white and black, as a letter (R G B W K).
char ColourName(QRgb colour);
std::string QuarterNames(const QImage& image);

QByteArray BmpBytes(const QImage& image);
QByteArray JpegBytes(const QImage& image, int quality = 95);
QByteArray ProgressiveJpegBytes(const QImage& image);
// A CMYK JPEG with an Adobe marker, its samples inverted as Adobe programs
// write them.
QByteArray AdobeCmykJpegBytes(const QImage& image);
// The JPEG with an EXIF segment holding the orientation, right after SOI.
QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation, bool bigEndian = false);

struct TGifFrame {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Interlaced = false;
  std::vector<std::uint8_t> Pixels;  // row by row, top to bottom
};
// A GIF with a 4-colour global palette (black, red, green, blue), one or more
// frames, and a transparent colour index when transparent >= 0.
QByteArray GifBytes(int screenWidth, int screenHeight, const std::vector<TGifFrame>& frames, int transparent = -1);

// An icon whose images are 32-bit bitmaps, or PNG data when png is set.
QByteArray IconBytes(const std::vector<QImage>& images, bool png = false);

// An SGI image of 1 to 4 channels, verbatim or run-length encoded.
QByteArray SgiBytes(const QImage& image, int channels, bool runLength);
// An Autodesk Animator cel: 6-bit palette and 8-bit pixels.
QByteArray CelBytes(int width, int height, const std::vector<QRgb>& palette, const std::vector<std::uint8_t>& pixels);

// A flipped bit and a cut: copies of the data with one change.
QByteArray FlipBit(QByteArray data, int byte, int bit);
QByteArray Truncated(const QByteArray& data, double keptFraction);
