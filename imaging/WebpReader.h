#pragma once
// WebP pictures through libwebp: lossy and lossless, still or the first frame
// of an animation, upright by the EXIF orientation of their EXIF chunk,
// transparency composited onto white. A still picture is reduced by the
// library as it decodes, so only the result is held; an animation's canvas is
// held whole. A damaged file raises EInvalidGraphic.
#include "imaging/BoxReducer.h"
#include "imaging/DecodedPicture.h"
#include "imaging/EmbeddedFacts.h"
#include "imaging/PictureSource.h"

TDecodedPicture ReadWebp(TPictureSource& source, const TDecodeRequest& request);

// The picture's size, from its header alone.
TPictureSize ReadWebpSize(TPictureSource& source);

// The picture's size as stored and its EXIF and XMP chunks, wherever in the
// file they lie; the pixels are not read.
TEmbeddedFacts ReadWebpFacts(TPictureSource& source);
