// The labels of both windows size themselves to their single line; in the
// mapped font every one fits the width it was designed with.
#include "WizardFixture.h"

TEST_F(TWizardTest, EveryLabelFitsItsDesignedWidth) {
  struct TDesigned {
    TLabel* Label;
    int Width;
  };
  const std::vector<TDesigned> labels = {
      {Form2->Label1, 433}, {Form2->Label2, 216}, {Form2->Label8, 386}, {Form2->Label3, 430},
      {Form2->Label4, 440}, {Form2->Label5, 409}, {Form2->Label6, 444}, {Form2->Label7, 95},
  };
  for (const TDesigned& designed : labels) {
    const TRect extent = designed.Label->TextExtent();
    EXPECT_LE(extent.Width(), designed.Width) << designed.Label->Name() << ": " << designed.Label->Caption();
    EXPECT_GT(extent.Width(), designed.Width * 3 / 4) << designed.Label->Name();
    EXPECT_LE(extent.Height(), 13) << designed.Label->Name();
    EXPECT_EQ(designed.Label->Width(), extent.Width()) << designed.Label->Name();
    EXPECT_EQ(designed.Label->Height(), extent.Height()) << designed.Label->Name();
  }
}

// The label paints its face in the parent's colour and its text in the
// font's colour, and nothing beyond its text.
TEST_F(TWizardTest, LabelPaintsItsTextOnTheFace) {
  TLabel* label = Form2->Label7;
  label->Repaint();
  const QImage& image = *label->PaintedImage();
  ASSERT_EQ(image.size(), QSize(label->Width(), label->Height()));
  int text = 0;
  int face = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const TColor pixel = QRgbToColor(image.pixel(x, y));
      if (pixel == ColorToRGB(clWindowText)) ++text;
      else if (pixel == ColorToRGB(clBtnFace)) ++face;
    }
  EXPECT_GT(text, 50);
  EXPECT_EQ(text + face, image.width() * image.height());
}
