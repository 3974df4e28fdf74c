/*
 * Loads forms from layout text and checks what reaches the buttons. The test form publishes its
 * fields and click handlers by name, the layout text refers to those names, and loading connects
 * the two. The tests cover stored values, defaults for properties left out, the link from OnClick
 * to the form, and the error for an unknown property.
 */
#include <gtest/gtest.h>

#include "controls/Controls.h"
#include "controls/OButton.h"
#include "toolkit/Form.h"

namespace {

// The main window's shape: two rounded buttons on a form, everything else
// left at the declared defaults.
class TLauncher : public TForm {
public:
  explicit TLauncher(TComponent* owner) : TForm(owner) {
    // The names must match the text in the layout letter for letter and be published before
    // LoadLayoutText, which looks them up.
    Published()->Handler("OButton2Click", this, &TLauncher::OButton2Click);
    Published()->Handler("OButton3Click", this, &TLauncher::OButton3Click);
    Published()->Field("OButton2", OButton2);
    Published()->Field("OButton3", OButton3);
  }
  void OButton2Click(TObject* sender) { Clicked.push_back(sender); }
  void OButton3Click(TObject* sender) { Clicked.push_back(sender); }

  TOButton* OButton2 = nullptr;
  TOButton* OButton3 = nullptr;
  std::vector<TObject*> Clicked;
};

class OButtonLayout : public testing::Test {
protected:
  // Runs once before the first test, so that the class name TOButton in the layouts can be turned
  // into a control.
  static void SetUpTestSuite() { RegisterControls(); }
};

// OButton3 stands first in the text but has TabOrder 1, while OButton2 has 0. The focus check can
// therefore tell tab order from creation order.
const char* const Launcher = R"(object Form1: TLauncher
  Left = 270
  Top = 133
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Velumbra'
  ClientHeight = 148
  ClientWidth = 234
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object OButton3: TOButton
    Left = 56
    Top = 96
    Width = 113
    Height = 25
    Caption = 'Exit'
    TabOrder = 1
    OnClick = OButton3Click
  end
  object OButton2: TOButton
    Left = 8
    Top = 40
    Width = 193
    Height = 25
    Caption = 'New Photo Album'
    TabOrder = 0
    OnClick = OButton2Click
  end
end
)";

}  // namespace

TEST_F(OButtonLayout, CreatesBothButtonsWithTheirStoredValues) {
  TLauncher form(nullptr);
  form.LoadLayoutText(Launcher);
  ASSERT_TRUE(form.OButton2 && form.OButton3);
  EXPECT_EQ(form.OButton2->BoundsRect(), Bounds(8, 40, 193, 25));
  EXPECT_EQ(form.OButton3->BoundsRect(), Bounds(56, 96, 113, 25));
  EXPECT_EQ(form.OButton2->Caption(), "New Photo Album");
  EXPECT_EQ(form.OButton3->Caption(), "Exit");
  EXPECT_EQ(form.OButton2->TabOrder(), 0);
  EXPECT_EQ(form.OButton3->TabOrder(), 1);
  // Not stored: the declared defaults hold.
  EXPECT_EQ(form.OButton2->RoundSize(), 20);
  EXPECT_EQ(form.OButton2->ActiveBorderColor(), clGray);
  EXPECT_EQ(form.OButton2->BorderColor(), clSilver);
  EXPECT_TRUE(form.OButton2->TabStop());
  EXPECT_TRUE(form.OButton2->ParentColor());
  // Colour and font height are not stored for the button; both values come from the form.
  EXPECT_EQ(form.OButton2->Color(), clBtnFace);
  EXPECT_EQ(form.OButton2->Font().Height(), -11);

  form.OButton3->Click();
  form.OButton2->Click();
  // Each handler records its sender, so the list shows both that the right button was passed and
  // that the clicks came in this order.
  EXPECT_EQ(form.Clicked, (std::vector<TObject*>{form.OButton3, form.OButton2}));

  // The first button in tab order has the focus when the window is shown.
  form.Show();
  EXPECT_TRUE(form.OButton2->Focused());
  EXPECT_TRUE(form.OButton2->ActsAsDefault());
  EXPECT_FALSE(form.OButton3->ActsAsDefault());
}

TEST_F(OButtonLayout, StoresTheButtonsOwnProperties) {
  TLauncher form(nullptr);
  form.LoadLayoutText(R"(object Form1: TLauncher
  object OButton2: TOButton
    ActiveBorderColor = clRed
    BorderColor = $00FF00
    Cancel = True
    Default = True
    ModalResult = mrOk
    RoundSize = 6
  end
end)");
  EXPECT_EQ(form.OButton2->ActiveBorderColor(), clRed);
  // Colour numbers hold blue, green and red from high to low byte, so $00FF00 is full green, which
  // is clLime.
  EXPECT_EQ(form.OButton2->BorderColor(), clLime);
  EXPECT_TRUE(form.OButton2->Cancel());
  EXPECT_TRUE(form.OButton2->Default());
  EXPECT_EQ(form.OButton2->ModalResult(), 1);
  EXPECT_EQ(form.OButton2->RoundSize(), 6);
}

TEST_F(OButtonLayout, AnUnknownPropertyFailsWithItsName) {
  TLauncher form(nullptr);
  try {
    form.LoadLayoutText(R"(object Form1: TLauncher
  object OButton2: TOButton
    Caption = 'New Photo Album'
    Glyph = 3
  end
end)");
    FAIL() << "no error";
  } catch (const ELayoutError& e) {
    // Lines count from 1 at the outer object line: Form1 is 1, OButton2 is 2, Caption is 3 and
    // Glyph is 4.
    EXPECT_EQ(e.Message(), "Error reading OButton2 at line 4: Property Glyph does not exist");
  }
}
