#pragma once
// What a picture whose metadata need not lie at the start of its file (HEIF,
// WebP, TIFF) holds of itself, found through its file's own structure by its
// reader. PictureFacts.h turns it into the facts a page tells.
#include <cstdint>
#include <string>
#include <vector>

struct TEmbeddedFacts {
  int Width = 0;  // as stored; 0 when unknown
  int Height = 0;
  // HEIF: the size is as shown already, by the file's own transformations,
  // and an EXIF orientation says nothing more.
  bool Upright = false;
  std::vector<std::uint8_t> Exif;  // the TIFF structure of its EXIF, when it has one
  std::string Xmp;
  // A TIFF file's own tags, which its reader reads where they lie.
  int Orientation = 1;
  std::string Description, Make, Model, Original, Offset;
};
