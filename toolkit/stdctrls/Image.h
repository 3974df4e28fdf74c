#pragma once
// A picture box: shows its Picture from the top-left corner at its natural
// size, or scaled to fill the whole box (not keeping its proportions) when
// Stretch is on. Any change of the picture repaints it.
#include <memory>
#include "toolkit/GraphicControl.h"
#include "toolkit/graphics/Picture.h"

class TImage : public TGraphicControl {
  VELUMBRA_PUBLISHED_CLASS(TImage)

public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  TPicture& Picture() { return *FPicture; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  // Loads a bitmap from the program's resources into the picture (a layout
  // stores the welcome picture this way). Raises "Resource %s not found".
  void LoadPictureResource(const std::string& name);

protected:
  void Paint() override;

private:
  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
};
