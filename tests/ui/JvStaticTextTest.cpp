// The static text as a frame: two raised one-pixel edges, a transparent
// inside, and its children placed inside the edges.
#include "WizardFixture.h"

TEST_F(TWizardTest, StaticTextIsARaisedTransparentFrame) {
  Form1->Show();
  Settle();
  TJvStaticText* frame = Form1->JvStaticText1;
  EXPECT_FALSE(frame->TabStop());
  EXPECT_EQ(frame->ClientRect(), Rect(0, 0, 211, 125));
  EXPECT_EQ(Form1->OButton2->Widget()->mapTo(frame->Widget(), QPoint(0, 0)), QPoint(10, 42));
  frame->Repaint();
  const QImage& image = *frame->PaintedImage();
  const std::vector<std::pair<QPoint, TColor>> edge = {
      {{0, 0}, cl3DLight},      {{1, 1}, clBtnHighlight}, {{214, 128}, cl3DDkShadow},
      {{213, 127}, clBtnShadow}, {{100, 0}, cl3DLight},    {{0, 60}, cl3DLight},
  };
  for (const auto& [point, color] : edge)
    EXPECT_EQ(QRgbToColor(image.pixel(point)), ColorToRGB(color)) << point.x() << "," << point.y();
  EXPECT_EQ(qAlpha(image.pixel(100, 20)), 0);
}
