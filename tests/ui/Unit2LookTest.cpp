// The wizard as its layout draws it: labels that fit their designed widths,
// the preview framed by the bevel, the welcome picture, a sizeable window
// that scrolls. (Each control's own drawing is tested in tests/stdctrls.)
#include "tests/ui/WizardFixture.h"

// The labels size themselves to their single line; in the mapped font every
// one fits the width it was designed with.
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

// The lowered box bevel lies over the stretched preview, on the same place;
// declared after the picture, it lies above it.
TEST_F(TWizardTest, TheBevelFramesThePreview) {
  Form2->Show();
  Settle();
  TBevel* bevel = Form2->Bevel1;
  EXPECT_EQ(bevel->BoundsRect(), Form2->Image2->BoundsRect());
  EXPECT_EQ(bevel->Shape(), bsBox);
  EXPECT_EQ(bevel->Style(), bsLowered);
  EXPECT_TRUE(Form2->Image2->Stretch());
  QWidget* page = bevel->Widget()->parentWidget();
  EXPECT_GT(page->children().indexOf(bevel->Widget()), page->children().indexOf(Form2->Image2->Widget()));
}

TEST_F(TWizardTest, TheWelcomePictureIsShownAtItsNaturalSize) {
  TImage* image = Form2->Image1;
  ASSERT_NE(image->Picture().Graphic(), nullptr);
  EXPECT_EQ(image->Picture().Width(), 161);
  EXPECT_EQ(image->Picture().Height(), 79);
  EXPECT_FALSE(image->Stretch());
}

// The wizard is sizeable with maximise and scrolls when shrunk; the main
// window is not (Unit1Test).
TEST_F(TWizardTest, TheWizardIsSizeableWithMaximiseAndScrolls) {
  Form2->Show();
  Settle();
  EXPECT_TRUE(Form2->Widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(Form2->Widget()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  EXPECT_TRUE(Form2->AutoScroll());
}

// The photo list fills the single-border panel inside its border.
TEST_F(TWizardTest, ThePhotoListSitsInsideTheFramedPanel) {
  OpenWizard();
  TurnTo(1);
  EXPECT_EQ(Form2->Panel1->BorderStyle(), bsSingle);
  EXPECT_EQ(Form2->Panel1->ClientRect(), Rect(0, 0, 205, 149));
  EXPECT_EQ(Form2->ListBox1->Widget()->mapTo(Form2->Panel1->Widget(), QPoint(0, 0)), QPoint(2, 2));
}
