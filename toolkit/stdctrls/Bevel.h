#pragma once
// A bevel: a lowered or raised box, frame or line drawn over whatever lies
// beneath it (a bevel over a picture frames the picture).
#include "toolkit/GraphicControl.h"

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
  VELUMBRA_PUBLISHED_CLASS(TBevel)

public:
  explicit TBevel(TComponent* AOwner);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle value);

protected:
  void Paint() override;

private:
  void Line(int x1, int y1, int x2, int y2, TColor color);
  void BevelRect(const TRect& rect, TColor topColor, TColor bottomColor);

  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};
