#include "toolkit/graphics/JPEGImage.h"

#include <array>

#include "base/Exceptions.h"
#include "imaging/JpegReader.h"
#include "toolkit/graphics/FileBytes.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"
#include "toolkit/graphics/RasterImage.h"

// Decoded pictures are kept per scale, upright. Only the 1/8 picture from
// loading and the last other scale asked for are kept, so a drawing at full
// size does not pin the full picture for good.
struct TJPEGImage::TData {
  std::shared_ptr<const TFileBytes> Bytes;
  int StoredWidth = 0;
  int StoredHeight = 0;
  int Orientation = 1;
  QImage Eighth;
  int LastScale = 0;
  QImage Last;
};

namespace {
constexpr int LoadScale = 8;
constexpr std::array<int, 3> ReducedScales = {8, 4, 2};

TScaledJpeg Decode(const TFileBytes& bytes, int scaleDenominator) {
  return ReadJpegAtScale({bytes.Data(), bytes.Size()}, scaleDenominator, MaxPicturePixels);
}

// The decoder's failures in the words the wizard has always shown.
void RaiseFailure(const TScaledJpeg& frame) {
  if (frame.TooLarge)
    throw EInvalidGraphic(Format(MessageTexts::SPictureTooLarge,
                                 {std::to_string(frame.StoredWidth), std::to_string(frame.StoredHeight)}));
  if (frame.LibraryError != 0) throw EJPEG(Format(MessageTexts::SJPEGError, {std::to_string(frame.LibraryError)}));
}

bool Failed(const TScaledJpeg& frame) { return frame.TooLarge || frame.LibraryError != 0; }

// Null when memory runs out.
QImage Upright(const TScaledJpeg& frame, int orientation) {
  try {
    return ImageFromRaster(ApplyOrientation(frame.Raster, orientation));
  } catch (const std::bad_alloc&) {
    return {};
  }
}
}  // namespace

std::unique_ptr<TGraphic> TJPEGImage::NewInstance() { return std::make_unique<TJPEGImage>(); }

int TJPEGImage::Width() const {
  if (!FData) return 0;
  return OrientationSwapsSides(FData->Orientation) ? FData->StoredHeight : FData->StoredWidth;
}

int TJPEGImage::Height() const {
  if (!FData) return 0;
  return OrientationSwapsSides(FData->Orientation) ? FData->StoredWidth : FData->StoredHeight;
}

int TJPEGImage::Orientation() const { return FData ? FData->Orientation : 1; }

void TJPEGImage::LoadFromFile(const std::string& fileName) {
  auto data = std::make_shared<TData>();
  data->Bytes = TFileBytes::Read(fileName);
  const TScaledJpeg frame = Decode(*data->Bytes, LoadScale);
  if (Failed(frame)) RaiseFailure(frame);
  data->StoredWidth = frame.StoredWidth;
  data->StoredHeight = frame.StoredHeight;
  data->Orientation = frame.Orientation;
  data->Eighth = Upright(frame, frame.Orientation);
  FData = std::move(data);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const { return std::make_unique<TJPEGImage>(*this); }

int TJPEGImage::CoveringScaleDenominator(int imageWidth, int imageHeight, int boxWidth, int boxHeight) {
  for (const int denominator : ReducedScales)
    if (ScaledJpegSide(imageWidth, denominator) >= boxWidth && ScaledJpegSide(imageHeight, denominator) >= boxHeight)
      return denominator;
  return 1;
}

int TJPEGImage::ScaleDenominatorFor(int width, int height) const {
  if (!FData) return LoadScale;
  const bool swap = OrientationSwapsSides(FData->Orientation);
  int denominator =
      CoveringScaleDenominator(FData->StoredWidth, FData->StoredHeight, swap ? height : width, swap ? width : height);
  // A picture beyond the size limit is drawn from the largest scale within it.
  while (denominator < LoadScale && std::int64_t{ScaledJpegSide(FData->StoredWidth, denominator)} *
                                            ScaledJpegSide(FData->StoredHeight, denominator) >
                                        MaxPicturePixels)
    denominator *= 2;
  return denominator;
}

QImage TJPEGImage::ImageForSize(int width, int height) const {
  if (!FData) return {};
  return DecodedAt(ScaleDenominatorFor(width, height));
}

// The bytes decoded cleanly at 1/8 when loaded, so another scale fails only
// when memory runs out; the 1/8 picture is drawn then.
QImage TJPEGImage::DecodedAt(int scaleDenominator) const {
  if (scaleDenominator == LoadScale) return FData->Eighth;
  if (FData->LastScale == scaleDenominator) return FData->Last;
  FData->Last = QImage();
  FData->LastScale = 0;
  const TScaledJpeg frame = Decode(*FData->Bytes, scaleDenominator);
  if (Failed(frame)) return FData->Eighth;
  FData->Last = Upright(frame, FData->Orientation);
  if (FData->Last.isNull()) return FData->Eighth;
  FData->LastScale = scaleDenominator;
  return FData->Last;
}
