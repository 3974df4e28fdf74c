// Push buttons: the default frame that follows the focus, Enter and Escape
// through the form, Space, the mouse, and the bitmap button of kind OK.
#include <QTest>
#include "tests/stdctrls/ScreenScale.h"
#include "tests/support/FormFixture.h"
#include "toolkit/WinApi.h"
#include "toolkit/stdctrls/BitBtn.h"
#include "toolkit/stdctrls/Edit.h"
#include "toolkit/stdctrls/StdControls.h"

class ButtonTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Edit = Add<TEdit>(10, 10);
    Ok = Add<TBitBtn>(10, 50);
    Ok->SetKind(bkOK);
    Other = Add<TButton>(100, 50);
    Other->SetCaption("Other");
    Cancel = Add<TButton>(190, 50);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    for (TButton* b : {static_cast<TButton*>(Ok), Other, Cancel})
      b->SetOnClick(
          [this, b](TObject*) { Clicked.push_back(b->Caption() + (Form->ModalResult() == mrOk ? "/ok" : "")); });
    ShowForm();
  }
  static TColor Pixel(TControl* control, int x, int y) {
    control->Repaint();
    return QRgbToColor(control->PaintedImage()->pixel(x, y));
  }

  TEdit* Edit = nullptr;
  TBitBtn* Ok = nullptr;
  TButton* Other = nullptr;
  TButton* Cancel = nullptr;
  std::vector<std::string> Clicked;
};

// The OK button is the window's default: drawn with the dark outer line
// while no other button has the focus; a focused button takes that role.
TEST_F(ButtonTest, TheDefaultFrameFollowsTheFocus) {
  Edit->SetFocus();
  EXPECT_TRUE(Ok->Active());
  EXPECT_EQ(Pixel(Ok, 0, 0), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(Pixel(Other, 0, 0), ColorToRGB(clBtnHighlight));
  Other->SetFocus();
  EXPECT_FALSE(Ok->Active());
  EXPECT_EQ(Pixel(Ok, 0, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Pixel(Other, 0, 0), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(GetWindowLong(Other->Widget(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLong(Ok->Widget(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

// Enter clicks the active button, Escape the cancel button; with Shift or
// Ctrl held neither does anything. The OK button's click finds the form's
// modal result already set.
TEST_F(ButtonTest, EnterAndEscapeAreDialogKeys) {
  Edit->SetFocus();
  QTest::keyClick(Edit->Widget(), Qt::Key_Return);
  QTest::keyClick(Edit->Widget(), Qt::Key_Escape);
  QTest::keyClick(Edit->Widget(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(Edit->Widget(), Qt::Key_Escape, Qt::ControlModifier);
  Other->SetFocus();
  QTest::keyClick(Other->Widget(), Qt::Key_Return);
  EXPECT_EQ(Clicked, (std::vector<std::string>{"OK/ok", "Cancel", "Other"}));
}

TEST_F(ButtonTest, SpaceClicksOnItsRelease) {
  Other->SetFocus();
  QTest::keyPress(Other->Widget(), Qt::Key_Space);
  EXPECT_TRUE(Other->Down());
  EXPECT_TRUE(Clicked.empty());
  QTest::keyRelease(Other->Widget(), Qt::Key_Space);
  EXPECT_FALSE(Other->Down());
  EXPECT_EQ(Clicked, (std::vector<std::string>{"Other"}));
}

// A press drawn in, released outside, clicks nothing; a click takes the focus.
TEST_F(ButtonTest, TheMouseClicksOnlyWhenReleasedOverTheButton) {
  QWidget* w = Other->Widget();
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(Other->Down());
  EXPECT_EQ(Pixel(Other, 1, 1), ColorToRGB(clBtnShadow));
  QTest::mouseMove(w, QPoint(200, 10));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_TRUE(Clicked.empty());
  EXPECT_TRUE(Other->Focused());
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Clicked, (std::vector<std::string>{"Other", "Other"}));
}

// The stock check mark stands left of the caption, both centred together:
// the mark's every pixel as the stock picture has it, the caption's ink in
// the rest of the face. Pinned for the layer's font.
TEST_F(ButtonTest, TheOkButtonShowsTheCheckMarkLeftOfItsCaption) {
  const TRect glyph = Ok->GlyphRect();
  const QImage& mark = Ok->Glyph();
  ASSERT_EQ(glyph.Width(), mark.width());
  Ok->Repaint();
  const QImage& image = *Ok->PaintedImage();
  for (int y = 0; y < mark.height(); ++y)
    for (int x = 0; x < mark.width(); ++x) {
      const QRgb expected = qAlpha(mark.pixel(x, y)) != 0 ? mark.pixel(x, y) | 0xFF000000u : ColorToQRgb(clBtnFace);
      ASSERT_EQ(image.pixel(glyph.Left + x, glyph.Top + y), expected) << x << "," << y;
    }
  TRect ink{1000, 1000, -1, -1};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QRgbToColor(image.pixel(x, y)) == ColorToRGB(clWindowText)) {
        ink.Left = std::min(ink.Left, x);
        ink.Top = std::min(ink.Top, y);
        ink.Right = std::max(ink.Right, x + 1);
        ink.Bottom = std::max(ink.Bottom, y + 1);
      }
  EXPECT_EQ(glyph, (TRect{21, 7, 36, 18}));
  EXPECT_EQ(ink, (TRect{40, 9, 53, 16}));
}

// A kind chosen at run time brings its caption; one read from a layout keeps
// the stored caption.
TEST(BitBtn, KindSetsCaptionUnlessLoaded) {
  TBitBtn runtime(nullptr);
  runtime.SetCaption("Create");
  runtime.SetKind(bkOK);
  EXPECT_EQ(runtime.Caption(), "OK");
  EXPECT_TRUE(runtime.Default());
  EXPECT_EQ(runtime.ModalResult(), mrOk);
  TBitBtn loaded(nullptr);
  loaded.BeginLoading();
  loaded.SetCaption("Create");
  loaded.SetKind(bkOK);
  EXPECT_EQ(loaded.Caption(), "Create");
  EXPECT_TRUE(loaded.Default());
}

// A layout gives a push button's ModalResult by number or by the name of the
// value, as it does for the rounded button.
TEST(ButtonLayout, ModalResultIsReadByNumberOrName) {
  RegisterStdControls();
  TForm form(nullptr);
  form.LoadLayoutText(R"(object Form1: TForm
  object ByName: TButton
    ModalResult = mrCancel
  end
  object ByNumber: TButton
    ModalResult = 6
  end
end)");
  EXPECT_EQ(form.FindComponentOf<TButton>("ByName")->ModalResult(), mrCancel);
  EXPECT_EQ(form.FindComponentOf<TButton>("ByNumber")->ModalResult(), mrYes);
}

// On a scaled screen the check mark is scaled smoothly; at 100 % it keeps its
// two colours.
class BitBtnAtScreenScale : public ButtonTest {};

TEST_F(BitBtnAtScreenScale, ScalesTheCheckMarkSmoothly) {
  const TDeviceScale scale = ScreenScale();
  Ok->Repaint();
  const QImage& image = *Ok->PaintedImage();
  const std::set<QRgb> colours = ColoursIn(image, scale.Rect(Ok->GlyphRect()), ColorToQRgb(clBtnFace));
  EXPECT_EQ(colours.count(qRgb(0x00, 0xA0, 0x00)), 1u);  // the body
  EXPECT_EQ(colours.size() > 2, !scale.IsUnit());
}
