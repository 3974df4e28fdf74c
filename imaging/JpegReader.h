#pragma once
// JPEG pictures through libjpeg-turbo: decoded at the smallest of the
// library's scales M/8 whose output still covers the requested size, row by
// row into the area filter, so a 50-megapixel photo is never held whole.
// Baseline and progressive, grey, YCbCr and RGB, CMYK and YCCK (the inverted
// form Adobe applications write, too). A damaged file raises EJPEG with the
// library's description of the damage.
#include "imaging/BoxReducer.h"
#include "imaging/DecodedPicture.h"
#include "imaging/PictureSource.h"

TDecodedPicture ReadJpeg(TPictureSource& source, const TDecodeRequest& request);

// The picture's size as stored, from its header alone.
TPictureSize ReadJpegSize(TPictureSource& source);
