// The static text as a frame, as in the main window: two raised one-pixel
// edges, a transparent inside, and its children placed inside the edges.
#include "tests/support/FormFixture.h"
#include "toolkit/stdctrls/Button.h"
#include "toolkit/stdctrls/JvStaticText.h"

class JvStaticTextTest : public TFormFixture {};

TEST_F(JvStaticTextTest, RaisedTileIsATransparentFrameAroundItsChildren) {
  auto* frame = Add<TJvStaticText>(8, 8);
  frame->SetAutoSize(false);
  frame->SetBevelKind(bkTile);
  frame->SetBevelOuter(bvRaised);
  frame->SetTransparent(true);
  frame->SetBounds(8, 8, 215, 129);
  auto* child = new TButton(Form);
  child->SetParent(frame);
  child->SetBounds(8, 40, 193, 25);
  ShowForm();
  EXPECT_FALSE(frame->TabStop());
  EXPECT_EQ(frame->ClientRect(), Rect(0, 0, 211, 125));
  EXPECT_EQ(child->Widget()->mapTo(frame->Widget(), QPoint(0, 0)), QPoint(10, 42));
  frame->Repaint();
  const QImage& image = *frame->PaintedImage();
  const std::vector<std::pair<QPoint, TColor>> edge = {
      {{0, 0}, cl3DLight},       {{1, 1}, clBtnHighlight}, {{214, 128}, cl3DDkShadow},
      {{213, 127}, clBtnShadow}, {{100, 0}, cl3DLight},    {{0, 60}, cl3DLight},
  };
  for (const auto& [point, color] : edge)
    EXPECT_EQ(QRgbToColor(image.pixel(point)), ColorToRGB(color)) << point.x() << "," << point.y();
  EXPECT_EQ(qAlpha(image.pixel(100, 20)), 0);
}
