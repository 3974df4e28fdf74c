#pragma once
// What every reader of the thumbnailer gives: the picture reduced to fit the
// requested box, still as stored, with what is needed to stand it upright and
// to carry its metadata over.
#include <cstddef>
#include <string>
#include <vector>

#include "base/MemoryBudget.h"
#include "imaging/BoxReducer.h"
#include "imaging/JpegMarkers.h"
#include "imaging/Raster.h"

struct TDecodeRequest {
  int MaxSide = 240;  // the result fits in MaxSide x MaxSide
  bool Fast = true;   // speed before the last bit of quality (thumbnails)
  TMetadataRule Metadata = TMetadataRule::Thumbnail;
  // A JPEG whose data is cut short or corrupt gives what decodes (the rest
  // grey) and says so in Damage, instead of raising.
  bool TolerateDamage = false;
};

struct TDecodedPicture {
  TRaster Raster;       // reduced, as stored
  int Orientation = 1;  // EXIF orientation: how to turn Raster upright
  int StoredWidth = 0;  // of the picture in the file
  int StoredHeight = 0;
  std::vector<TMarker> Markers;  // the segments the request's rule may carry (JPEG; HEIF and WebP as segments)
  bool ProfileFits = true;       // an ICC profile among them fits the raster's colours
  std::string Damage;            // with TolerateDamage: what the decoder found, empty for a whole picture
  // The budget the raster takes until it is written (a web copy at full
  // size is as large as the picture).
  TMemoryBudget::TReservation Memory;
};

// What the reduced raster of a result size holds, and its upright copy when
// the orientation turns it.
std::size_t ResultBytes(TPictureSize result, int orientation);

// Pictures beyond this many pixels are refused before their pixels are read.
inline constexpr long long MaxPicturePixels = 1LL << 28;

// Raises EPictureTooLarge for a picture beyond MaxPicturePixels.
void CheckPictureSize(int width, int height);
