// The label paints its face in the parent's colour and its text in the
// font's colour, and nothing beyond its text.
#include "tests/support/FormFixture.h"
#include "toolkit/stdctrls/Label.h"

class LabelTest : public TFormFixture {};

TEST_F(LabelTest, PaintsItsTextOnTheFace) {
  TLabel* label = Add<TLabel>(8, 24);
  label->SetCaption("these web-pages in.");
  ShowForm();
  label->Repaint();
  const QImage& image = *label->PaintedImage();
  ASSERT_EQ(image.size(), QSize(label->Width(), label->Height()));
  int text = 0;
  int face = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const TColor pixel = QRgbToColor(image.pixel(x, y));
      if (pixel == ColorToRGB(clWindowText))
        ++text;
      else if (pixel == ColorToRGB(clBtnFace))
        ++face;
    }
  EXPECT_GT(text, 50);
  EXPECT_EQ(text + face, image.width() * image.height());
}
