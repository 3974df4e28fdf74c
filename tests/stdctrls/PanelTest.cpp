// The panel with BorderStyle bsSingle: a sunken two-pixel border around a
// client area that holds its children; aligned to the client, it fills the
// form.
#include "tests/support/FormFixture.h"
#include "toolkit/stdctrls/ListBox.h"
#include "toolkit/stdctrls/Panel.h"

class PanelTest : public TFormFixture {};

// As around the wizard's photo list.
TEST_F(PanelTest, SingleBorderFramesItsClientArea) {
  TPanel* panel = Add<TPanel>(16, 16, 209, 153);
  panel->SetBevelOuter(bvNone);
  panel->SetBorderStyle(bsSingle);
  auto* list = new TListBox(Form);
  list->SetParent(panel);
  list->SetBounds(0, 0, 205, 149);
  ShowForm();
  EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 205, 149));
  EXPECT_EQ(list->Widget()->mapTo(panel->Widget(), QPoint(0, 0)), QPoint(2, 2));
  panel->Repaint();
  const QImage& image = *panel->PaintedImage();
  const std::vector<std::pair<QPoint, TColor>> edge = {
      {{0, 0}, clBtnShadow},   {{1, 1}, cl3DDkShadow},  {{208, 152}, clBtnHighlight}, {{207, 151}, cl3DLight},
      {{100, 0}, clBtnShadow}, {{0, 100}, clBtnShadow}, {{100, 152}, clBtnHighlight}, {{100, 100}, clBtnFace},
  };
  for (const auto& [point, color] : edge)
    EXPECT_EQ(QRgbToColor(image.pixel(point)), ColorToRGB(color)) << point.x() << "," << point.y();
}

TEST_F(PanelTest, ClientAlignedPanelFillsTheForm) {
  TPanel* panel = Add<TPanel>(10, 10, 50, 50);
  panel->SetAlign(alClient);
  EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 300, 200));
  Form->SetBounds(Form->Left(), Form->Top(), 400, 250);
  EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 400, 250));
}
