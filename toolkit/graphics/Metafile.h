#pragma once
// Windows metafiles (.wmf) and enhanced metafiles (.emf). They are recorded
// drawing commands of the Windows graphics interface, which has no
// counterpart here: a file is recognised and refused with a clear message.
#include "toolkit/graphics/Graphic.h"

class TMetafile : public TGraphic {
  VELUMBRA_CLASS_NAME(TMetafile)

public:
  static std::unique_ptr<TGraphic> NewInstance();
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  // "Metafile is not valid" for other data; "... pictures cannot be read here"
  // for a real metafile.
  void LoadFromFile(const std::string& fileName) override;
  std::unique_ptr<TGraphic> Clone() const override;
  QImage ImageForSize(int width, int height) const override;
};
