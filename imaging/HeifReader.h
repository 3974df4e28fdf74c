#pragma once
// HEIF pictures through libheif: HEIC (HEVC, libde265) and AVIF (AV1), the
// primary image, upright by the file's own transformations (rotation, mirror,
// crop), transparency composited onto white. libheif decodes the whole image
// at once; its planes are reserved in the shared budget first. A damaged file
// raises EInvalidGraphic with libheif's description.
#include "imaging/BoxReducer.h"
#include "imaging/DecodedPicture.h"
#include "imaging/EmbeddedFacts.h"
#include "imaging/PictureSource.h"

TDecodedPicture ReadHeif(TPictureSource& source, const TDecodeRequest& request);

// The primary image's size as shown (after its transformations), from the
// file's boxes alone.
TPictureSize ReadHeifSize(TPictureSource& source);

// The primary image's size as shown and its EXIF and XMP blocks.
TEmbeddedFacts ReadHeifFacts(TPictureSource& source);
