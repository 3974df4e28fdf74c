// The lowered box bevel, as over the wizard's preview: shadow above and left,
// highlight below and right, nothing inside, so the picture beneath shows.
#include "tests/support/FormFixture.h"
#include "toolkit/stdctrls/Bevel.h"

class BevelTest : public TFormFixture {};

TEST_F(BevelTest, LoweredBoxIsAFrameWithNothingInside) {
  TBevel* bevel = Add<TBevel>(8, 8, 225, 153);
  bevel->SetShape(bsBox);
  bevel->SetStyle(bsLowered);
  ShowForm();
  bevel->Repaint();
  const QImage& image = *bevel->PaintedImage();
  const std::vector<std::pair<QPoint, TColor>> lines = {
      {{0, 0}, clBtnShadow},      {{223, 0}, clBtnShadow},    {{0, 152}, clBtnShadow},
      {{224, 0}, clBtnHighlight}, {{1, 152}, clBtnHighlight}, {{224, 152}, clBtnHighlight},
  };
  for (const auto& [point, color] : lines)
    EXPECT_EQ(QRgbToColor(image.pixel(point)), ColorToRGB(color)) << point.x() << "," << point.y();
  EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
  EXPECT_EQ(qAlpha(image.pixel(112, 76)), 0);
}
