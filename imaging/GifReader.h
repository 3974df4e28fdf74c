#pragma once
// GIF pictures through giflib: the first image of the file (the first frame
// of an animation) on its logical screen, interlaced or not, with the local
// colour map where it has one. Transparent pixels and the screen outside the
// image are white. A damaged file raises EGIFError with giflib's description.
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/PictureSource.h"

struct TDecodedPicture;
struct TDecodeRequest;

TDecodedPicture ReadGif(TPictureSource& source, const TDecodeRequest& request);

// The first image of a GIF as stored, for a front end that composes it
// itself (with transparency).
struct TGifFirstImage {
  int ScreenWidth = 0;  // the logical screen, grown to hold the image
  int ScreenHeight = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;  // the image on the screen
  std::vector<std::uint8_t> Indices;             // Width x Height, top row first, interlacing undone
  std::vector<std::uint8_t> Colours;             // red, green, blue of each colour map entry (at most 256)
  int Transparent = -1;                          // the transparent index, or -1
};

// The GIF held in memory. Raises EGIFError as ReadGif does, and
// EInvalidGraphic when the screen has more than maxPixels pixels (before the
// image is read).
TGifFirstImage ReadGifFirstImage(std::span<const std::uint8_t> bytes, long long maxPixels);
