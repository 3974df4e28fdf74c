// The panel with BorderStyle bsSingle: a sunken two-pixel border around a
// client area that holds its children.
#include "WizardFixture.h"

TEST_F(TWizardTest, SingleBorderPanelFramesItsClientArea) {
  OpenWizard();
  TurnTo(1);
  TPanel* panel = Form2->Panel1;
  EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 205, 149));
  EXPECT_EQ(Form2->ListBox1->Widget()->mapTo(panel->Widget(), QPoint(0, 0)), QPoint(2, 2));
  panel->Repaint();
  const QImage& image = *panel->PaintedImage();
  const std::vector<std::pair<QPoint, TColor>> edge = {
      {{0, 0}, clBtnShadow},    {{1, 1}, cl3DDkShadow},    {{208, 152}, clBtnHighlight},
      {{207, 151}, cl3DLight},  {{100, 0}, clBtnShadow},   {{0, 100}, clBtnShadow},
      {{100, 152}, clBtnHighlight}, {{100, 100}, clBtnFace},
  };
  for (const auto& [point, color] : edge)
    EXPECT_EQ(QRgbToColor(image.pixel(point)), ColorToRGB(color)) << point.x() << "," << point.y();
}

// The main window's panel fills the client area (alClient).
TEST_F(TWizardTest, MainPanelFillsTheWindow) {
  EXPECT_EQ(Form1->Panel1->BoundsRect(), Rect(0, 0, 234, 148));
  Form1->SetBounds(Form1->Left(), Form1->Top(), 300, 200);
  EXPECT_EQ(Form1->Panel1->BoundsRect(), Rect(0, 0, 300, 200));
}
