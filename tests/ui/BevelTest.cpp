// The lowered box bevel over the preview: shadow above and left, highlight
// below and right, nothing inside, so the picture beneath shows.
#include "WizardFixture.h"

TEST_F(TWizardTest, LoweredBoxBevelFramesThePicture) {
  Form2->Show();
  TBevel* bevel = Form2->Bevel1;
  EXPECT_EQ(bevel->BoundsRect(), Form2->Image2->BoundsRect());
  bevel->Repaint();
  const QImage& image = *bevel->PaintedImage();
  const std::vector<std::pair<QPoint, TColor>> lines = {
      {{0, 0}, clBtnShadow},     {{223, 0}, clBtnShadow},  {{0, 152}, clBtnShadow},
      {{224, 0}, clBtnHighlight}, {{1, 152}, clBtnHighlight}, {{224, 152}, clBtnHighlight},
  };
  for (const auto& [point, color] : lines)
    EXPECT_EQ(QRgbToColor(image.pixel(point)), ColorToRGB(color)) << point.x() << "," << point.y();
  EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
  EXPECT_EQ(qAlpha(image.pixel(112, 76)), 0);
  // Declared after the picture, it lies above it.
  QWidget* page = bevel->Widget()->parentWidget();
  EXPECT_GT(page->children().indexOf(bevel->Widget()), page->children().indexOf(Form2->Image2->Widget()));
}
