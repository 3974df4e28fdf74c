#pragma once
// The orientation tag of a photo's EXIF data, and turning a picture upright by
// it, as browsers show photos.
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "imaging/Raster.h"  // OrientationSwapsSides, shared with the thumbnailer

// Orientation 1 to 8 as the EXIF standard numbers them (1: upright; 6: the
// camera was turned clockwise, so the stored picture must be turned clockwise
// to stand upright). The payload is an APP1 segment after its marker and
// length: "Exif\0\0" followed by TIFF data. Anything unreadable gives 1.
int ReadExifOrientation(const std::uint8_t* payload, std::size_t size);

QImage ApplyOrientation(const QImage& stored, int orientation);
