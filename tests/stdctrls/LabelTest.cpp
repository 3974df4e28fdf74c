// The label paints its face in the parent's colour and its text in the
// font's colour, and nothing beyond its text.
#include "tests/stdctrls/ScreenScale.h"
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

// At 100 % the text has one colour; on a scaled screen it is drawn at the
// screen's pixels with smoothed edges, and spans what its caption measures.
class LabelAtScreenScale : public TFormFixture {};

TEST_F(LabelAtScreenScale, PaintsSmoothedTextAtTheScreensPixels) {
  TLabel* label = Add<TLabel>(8, 24);
  label->SetCaption("these web-pages in.");
  ShowForm();
  label->Repaint();
  const QImage& image = *label->PaintedImage();
  const TDeviceScale scale = ScreenScale();
  ASSERT_EQ(image.size(), scale.BufferSize(label->Width(), label->Height()));
  ASSERT_EQ(image.devicePixelRatio(), scale.Ratio());
  const std::set<QRgb> ink = ColoursIn(image, Rect(0, 0, image.width(), image.height()), ColorToQRgb(clBtnFace));
  if (scale.IsUnit())
    EXPECT_EQ(ink, (std::set<QRgb>{ColorToQRgb(clWindowText) | 0xFF000000u}));
  else
    EXPECT_GT(ink.size(), 2u);
  // The last column of the text's own width still holds ink, none after it.
  int right = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QRgbToColor(image.pixel(x, y)) != ColorToRGB(clBtnFace)) right = std::max(right, x + 1);
  EXPECT_NEAR(right, scale.Edge(label->Width()), scale.LineWidth(2));
}
