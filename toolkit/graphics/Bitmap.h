#pragma once
// A device-independent bitmap held as a QImage. Loaded from BMP files, from the
// program's resources, or handed over by other code.
#include "Graphic.h"

class TBitmap : public TGraphic {
  VELUMBRA_CLASS_NAME(TBitmap)

public:
  TBitmap() = default;
  explicit TBitmap(QImage image);

  static std::unique_ptr<TGraphic> NewInstance();
  int Width() const override;
  int Height() const override;
  void LoadFromFile(const std::string& fileName) override;  // "Bitmap image is not valid"
  std::unique_ptr<TGraphic> Clone() const override;
  QImage ImageForSize(int width, int height) const override;

  // Takes over a picture, releasing the one held before (the handle of a
  // bitmap loaded from resources). A null image leaves the bitmap empty.
  void SetImage(QImage image);
  const QImage& Image() const { return FImage; }

private:
  QImage FImage;
};
