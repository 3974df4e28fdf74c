#pragma once
// GIF pictures through giflib: the first image of the file (the first frame
// of an animation) on its logical screen, interlaced or not, with the local
// colour map where it has one. Transparent pixels and the screen outside the
// image are white. A damaged file raises EGIFError with giflib's description.
#include "imaging/DecodedPicture.h"
#include "imaging/PictureSource.h"

TDecodedPicture ReadGif(TPictureSource& source, const TDecodeRequest& request);
