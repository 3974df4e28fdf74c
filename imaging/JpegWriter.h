#pragma once
// Writes a picture as a baseline JPEG to a file the caller has opened, with
// the given segments after the JFIF header. A failed write raises EWriteError
// (errno is kept), so a short copy never passes as written.
#include <vector>

#include "imaging/JpegMarkers.h"
#include "imaging/Raster.h"

struct TJpegEncoding {
  int Quality = 85;             // 1 to 100
  bool OptimizeCoding = false;  // a second pass for smaller Huffman tables
};

void WriteJpeg(int handle, const TRaster& raster, const TJpegEncoding& encoding, const std::vector<TMarker>& markers);
