#pragma once
// TIFF pictures through libtiff: the first image of the file, every layout
// libtiff turns into RGBA (strips or tiles, palette, grey, RGB, CMYK, YCbCr,
// 16 bits), upright by its orientation tag, transparency composited onto
// white. Rows are read a strip or a row of tiles at a time into the area
// filter. A damaged file raises EInvalidGraphic with libtiff's description.
#include "imaging/BoxReducer.h"
#include "imaging/DecodedPicture.h"
#include "imaging/EmbeddedFacts.h"
#include "imaging/PictureSource.h"

TDecodedPicture ReadTiff(TPictureSource& source, const TDecodeRequest& request);

// The first image's size as stored, from its directory alone.
TPictureSize ReadTiffSize(TPictureSource& source);

// The first image's size as stored, its orientation, description, make and
// model, its XMP packet, and the date it was taken from its EXIF directory.
TEmbeddedFacts ReadTiffFacts(TPictureSource& source);
