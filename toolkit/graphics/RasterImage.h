#pragma once
// The pictures the Qt-free decoders give, as images Qt draws.
#include <QImage>

#include "imaging/Raster.h"

// An RGB or grey raster as an opaque 32-bit image; null when memory runs out.
QImage ImageFromRaster(const TRaster& raster);
