#pragma once
// Windows and OS/2 bitmaps, read by our own code: 1, 4, 8, 16, 24 and 32 bits
// per pixel, uncompressed, RLE4, RLE8 and bit fields, rows stored bottom-up
// or top-down. Every size, offset, run and colour index is checked against
// the header and the file; a damaged file raises EInvalidGraphic naming the
// damage. Uncompressed rows go straight into the area filter; a run-length
// picture is expanded to one colour index per pixel first.
#include "imaging/DecodedPicture.h"
#include "imaging/PictureSource.h"

TDecodedPicture ReadBmp(TPictureSource& source, const TDecodeRequest& request);
