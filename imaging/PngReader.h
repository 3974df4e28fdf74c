#pragma once
// PNG pictures through libpng: every colour type and depth (palette, grey,
// 16 bits), transparency composited onto white, interlaced or not. A damaged
// file raises EInvalidGraphic with libpng's description.
#include "imaging/DecodedPicture.h"
#include "imaging/PictureSource.h"

TDecodedPicture ReadPng(TPictureSource& source, const TDecodeRequest& request);
