#pragma once
// Pictures for the thumbnailer's tests, made in memory with the libraries the
// thumbnailer reads them with (and, for BMP, by hand), and the way back: a
// written JPEG decoded whole with its segments.
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/JpegMarkers.h"
#include "imaging/Raster.h"

struct TRgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};
inline constexpr TRgb Red{230, 20, 20}, Green{20, 200, 40}, Blue{30, 30, 220}, Yellow{240, 230, 30},
    White{255, 255, 255}, Black{0, 0, 0};

// A picture in four flat quadrants: top left, top right, bottom left, bottom right.
TRaster Quadrants(int width, int height, TRgb topLeft, TRgb topRight, TRgb bottomLeft, TRgb bottomRight);
// Black and white pixels alternating in both directions.
TRaster Checkerboard(int width, int height);
TRgb PixelAt(const TRaster& raster, int x, int y);
// Whether every channel is within `tolerance` of the expected colour.
bool Near(TRgb seen, TRgb expected, int tolerance);
std::string Describe(TRgb colour);

inline constexpr int App0 = 0xE0, App1 = 0xE1, App2 = 0xE2, Comment = 0xFE;

// A JPEG of quality 95 with the segments after the JFIF header.
enum class TJpegColour { Rgb, Grey, AdobeCmyk };
std::string MakeJpeg(const TRaster& pixels, TJpegColour colour = TJpegColour::Rgb, bool progressive = false,
                     const std::vector<TMarker>& markers = {});

// BMP of 1, 4 or 8 bits (a palette of the picture's colours), 16, 24 or 32
// bits; run-length coded at 4 and 8 bits when asked; bottom-up unless `topDown`.
std::string MakeBmp(const TRaster& pixels, int bits, bool runLength = false, bool topDown = false);

// GIF frames of at most 256 colours each; the first frame's colour `transparent`
// is marked transparent when given.
std::string MakeGif(const std::vector<TRaster>& frames, bool interlaced, const TRgb* transparent = nullptr);

// PNG with 8 or 16 bits per sample; with an alpha plane when `alpha` is not
// empty (RGB only). Grey takes the red channel; a palette holds the colours.
enum class TPngColour { Rgb, Grey, Palette };
std::string MakePng(const TRaster& pixels, int depth, const std::vector<std::uint8_t>& alpha = {},
                    TPngColour colour = TPngColour::Rgb);
// An RGBA PNG of side x side whose image data is its first rows: enough for a
// reader that refuses it before it reads the pixels.
std::string RgbaPngHeader(int side, bool interlaced);
inline std::string InterlacedRgbaPngHeader(int side) { return RgbaPngHeader(side, true); }

// An EXIF payload ("Exif\0\0" and TIFF) with the orientation; with `private`,
// also a GPS position, a body serial number, a maker's note and an embedded
// thumbnail, besides make, model, the date taken and the exposure time.
std::vector<std::uint8_t> MakeExif(int orientation, bool withPrivate);

TMarker IccMarker();
TMarker XmpMarker();

struct TReadBack {
  TRaster Pixels;  // RGB, 3 channels, or grey, 1 channel
  std::vector<TMarker> Markers;
  bool Progressive = false;
};
TReadBack ReadBackJpeg(const std::string& bytes);
