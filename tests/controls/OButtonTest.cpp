/*
 * Checks TOButton by what it paints and by which input makes it click. The fixture puts an "Exit"
 * button on a white form with a navy font; window messages go straight to the button through
 * Perform, and a later group shows the form and sends real Qt events instead. Results come back as
 * recorded captions, state flags and pixels of the button's own picture, which LampAt and
 * CaptionBox compare with expected lamps, colours and boxes. Tests that need a press, hover or
 * disabled state must send those steps in the right order, because a disabled button stops
 * reacting to them. The last fixture repeats the pixel checks at the screen's scale.
 */
#include <gtest/gtest.h>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <set>

#include "controls/OButton.h"
#include "tests/support/StateWait.h"
#include "toolkit/Application.h"
#include "toolkit/DeviceScale.h"
#include "toolkit/Form.h"
#include "toolkit/WinApi.h"

namespace {

// White matters to the focus test: the dotted outline inverts the face, and inverted white is the
// black that test searches for.
constexpr TColor Face = clWhite;
// Navy differs from the black of the focus outline and the gray of a disabled caption, so a search
// for one colour finds one kind of drawing.
constexpr TColor Ink = clNavy;

// One line of the state table: the first three fields are the state to set up, the rest is the
// look expected for it. Shifted means lamp and caption both move one pixel right and one down.
struct TRow {
  bool Enabled, Hot, Pressed;
  const char* Picture;
  bool ActiveFrame;
  bool Shifted;
  TColor Caption;
};

// A control that types characters itself and leaves Enter and Escape to the
// form, as a single-line edit box does.
class TEditLike : public TCustomControl {
public:
  // As a tab stop the control can take the focus, which the tests need in order to send keys from
  // something other than a button.
  explicit TEditLike(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  void WndProc(TMessage& m) override {
    // This answer decides who gets a key. DLGC_WANTCHARS keeps a plain character here, so it does
    // not fire another control's accelerator, while Enter and Escape are not claimed and stay with
    // the form.
    if (m.Msg == WM_GETDLGCODE) {
      m.Result = DLGC_WANTCHARS | DLGC_WANTARROWS;
      return;
    }
    TCustomControl::WndProc(m);
  }
  std::string Typed;

protected:
  void KeyPress(char32_t& key) override { Typed += static_cast<char>(key); }
};

// Shared setup for the button tests. The form is not shown by SetUp, so tests that use Perform
// work on a hidden form, and those that need real events call ShowForm first.
class OButtonTest : public ::testing::Test {
protected:
  // Colour and font are set on the form and not on the button, since the button takes both from
  // its parent. A test that wants a different face calls SetColor on the button, which ends that
  // link.
  void SetUp() override {
    Form.SetBounds(200, 150, 240, 120);
    Form.SetColor(Face);
    Form.Font().SetColor(Ink);
    Button = MakeButton("Exit", 10, 10);
  }

  // Gives a button of the default 85 x 23 size whose click handler records its caption and whether
  // it was pressed at that moment. The caption is read at the time of the click, with any "&"
  // still in it. Tests that install their own OnClick replace this handler, so Clicks then stays
  // empty.
  TOButton* MakeButton(const std::string& caption, int left, int top) {
    auto* button = new TOButton(&Form);
    button->SetParent(&Form);
    button->SetBounds(left, top, 85, 23);
    button->SetCaption(caption);
    button->SetOnClick([this, button](TObject*) {
      Clicks.push_back(button->Caption());
      PressedAtClick = button->Pressed();
    });
    return button;
  }

  // Forces a repaint and returns a reference to the button's own picture, not a copy. Read it
  // before the next repaint and before the button is deleted; a test that needs an earlier state
  // must copy the image.
  const QImage& Painted(TOButton* button = nullptr) {
    button = button ? button : Button;
    button->Repaint();
    return *button->PaintedImage();
  }
  // Reads the main button's current picture without repainting, so a test can see what the control
  // has drawn by itself after an event.
  TColor Px(int x, int y) { return QRgbToColor(Button->PaintedImage()->pixel(x, y)); }

  // Events sent through QTest need a live window, and keys need an active one, so this waits for
  // activation. ASSERT_TRUE requires the void return type, and on failure it leaves this helper,
  // not the calling test.
  void ShowForm() {
    Form.Show();
    Form.Widget()->activateWindow();
    ASSERT_TRUE(TStateWait::Active(Form.Widget()));
  }
  QWindow* Window() { return Form.Widget()->windowHandle(); }
  // A point of the button in window coordinates.
  QPoint At(int x, int y, TOButton* button = nullptr) {
    // Without a button argument the point belongs to the main one: At(20, 10) is (30, 20) in the
    // window, as that button sits at (10, 10). Values beyond 85 x 23 give points outside it.
    button = button ? button : Button;
    return QPoint(button->Left() + x, button->Top() + y);
  }

  TForm Form{nullptr};
  TOButton* Button = nullptr;
  std::vector<std::string> Clicks;
  // Starts true so that a later false proves two things: the handler ran, and it saw the button
  // already released.
  bool PressedAtClick = true;
};

// The lamp's pixels at (left, top): every non-black pixel of the picture,
// and the face where the picture is black.
::testing::AssertionResult LampAt(const QImage& image, const char* name, int left, int top, TColor face) {
  // Brings the picture to a plain 32-bit format, so that pixel colours compare exactly with those
  // of the painted button.
  const QImage lamp = LoadBitmap(name).convertToFormat(QImage::Format_RGB32);
  // A missing picture has no rows, so without this check the loops would compare nothing and
  // report success.
  if (lamp.isNull()) return ::testing::AssertionFailure() << "no picture " << name;
  for (int y = 0; y < lamp.height(); ++y)
    for (int x = 0; x < lamp.width(); ++x) {
      const TColor source = QRgbToColor(lamp.pixel(x, y));
      // Black is the lamp's transparent colour, so the face must show through there. For a white
      // face, a black source pixel is expected to be white.
      const TColor expected = source == clBlack ? face : source;
      const TColor actual = QRgbToColor(image.pixel(left + x, top + y));
      if (actual != expected)
        return ::testing::AssertionFailure()
               << name << " pixel " << x << "," << y << " is " << std::hex << actual << " not " << expected;
    }
  return ::testing::AssertionSuccess();
}

// The bounding box of the pixels of one colour in the caption's part of the
// button (right of the lamp, inside the frame).
TRect CaptionBox(const QImage& image, TColor color) {
  // Right and Bottom are exclusive. If the colour is never found the box keeps Left 1000 and Right
  // -1, so callers can detect an empty result by Right not exceeding Left.
  TRect box{1000, 1000, -1, -1};
  // For an 85 x 23 button this scans x 18 to 69 and y 3 to 19. The margin of 3 clears even the
  // two-pixel frame, and 18 clears a shifted ten-pixel lamp, which ends at x 15.
  for (int y = 3; y < image.height() - 3; ++y)
    for (int x = 18; x < image.width() - 15; ++x)
      if (QRgbToColor(image.pixel(x, y)) == color) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

}  // namespace

TEST_F(OButtonTest, ConstructorSetsTheDeclaredDefaults) {
  // With neither owner nor parent, nothing is inherited, so the values seen are the ones the
  // constructor sets.
  TOButton lone(nullptr);
  EXPECT_EQ(lone.BoundsRect(), Bounds(0, 0, 85, 23));
  EXPECT_EQ(lone.ActiveBorderColor(), clGray);
  EXPECT_EQ(lone.BorderColor(), clSilver);
  EXPECT_EQ(lone.RoundSize(), 20);
  EXPECT_TRUE(lone.TabStop());
  EXPECT_TRUE(lone.ParentColor());
  EXPECT_TRUE(lone.ControlStyle().Contains(csOpaque));
  EXPECT_TRUE(lone.ControlStyle().Contains(csDoubleClicks));
  EXPECT_FALSE(lone.Default() || lone.Cancel() || lone.ActsAsDefault() || lone.MouseOver() || lone.Pressed());
}

TEST_F(OButtonTest, DrawsEveryRowOfTheStateTable) {
  // Two rules can be read from the rows: the active frame follows Hot even when disabled, and the
  // shift needs Hot and Pressed together. A button pressed but not hot therefore looks just like
  // one at rest.
  const TRow rows[] = {
      {true, false, false, "OFF", false, false, Ink},
      {true, false, true, "OFF", false, false, Ink},
      {true, true, false, "ON", true, false, Ink},
      {true, true, true, "DOWN", true, true, Ink},
      {false, false, false, "DISABLED", false, false, clGray},
      {false, false, true, "DISABLED", false, false, clGray},
      {false, true, false, "DISABLED", true, false, clGray},
      {false, true, true, "DISABLED", true, true, clGray},
  };
  // The caption of an ordinary button is the reference for every row, which makes the table
  // independent of the exact font metrics.
  const TRect plainCaption = CaptionBox(Painted(), Ink);
  // Guards against an empty reference box, with which the later caption comparisons would prove
  // nothing.
  ASSERT_GT(plainCaption.Right, plainCaption.Left);
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string(row.Picture) + (row.Enabled ? " enabled" : " disabled") + (row.Hot ? " hot" : "") +
                 (row.Pressed ? " pressed" : ""));
    // A fresh button for each row keeps state from leaking from one row to the next; it is deleted
    // at the end of the loop body.
    TOButton* b = MakeButton("Exit", 10, 60);
    // The order counts. The press comes first, then the hover message fixes Hot whatever the press
    // did to it, and disabling comes last, since a disabled button ignores a press and keeps its
    // hover state.
    if (row.Pressed) b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 10));
    b->Perform(row.Hot ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
    b->SetEnabled(row.Enabled);
    // Confirms that the messages produced the state in the row before any pixel is judged against
    // it.
    ASSERT_EQ(b->MouseOver(), row.Hot);
    ASSERT_EQ(b->Pressed(), row.Pressed);
    const QImage& image = Painted(b);
    const TColor frame = row.ActiveFrame ? clGray : clSilver;
    // Row 11 is the middle of 23, where the sides of the frame are straight and the rounded
    // corners have no effect.
    const int mid = 11;
    EXPECT_EQ(QRgbToColor(image.pixel(0, mid)), frame);
    EXPECT_EQ(QRgbToColor(image.pixel(84, mid)), frame);
    // The second pixel tells the frames apart: still frame colour when it is two pixels thick,
    // face when it is one. The third pixel is face in both cases.
    EXPECT_EQ(QRgbToColor(image.pixel(1, mid)), row.ActiveFrame ? frame : Face);
    EXPECT_EQ(QRgbToColor(image.pixel(2, mid)), Face);
    const int shift = row.Shifted ? 1 : 0;
    // ON and OFF are 9 pixels high, DOWN and DISABLED 10. Centring in 23 rows gives top (23 - 9) /
    // 2 = 7 or, rounded down, (23 - 10) / 2 = 6. DOWN is also shifted, so it lands at (6, 7), the
    // position other tests use.
    const int lampSize = std::string(row.Picture) == "OFF" || std::string(row.Picture) == "ON" ? 9 : 10;
    EXPECT_TRUE(LampAt(image, row.Picture, 5 + shift, (23 - lampSize) / 2 + shift, Face));
    TRect caption = CaptionBox(image, row.Caption);
    TRect expected = plainCaption;
    OffsetRect(expected, shift, shift);
    EXPECT_EQ(caption, expected);
    delete b;
  }
}

TEST_F(OButtonTest, FillsTheCornersWithTheParentsColourWhenParentColorIsOff) {
  Button->SetColor(clYellow);  // ParentColor off
  const QImage& image = Painted();
  EXPECT_EQ(QRgbToColor(image.pixel(0, 0)), Face);
  EXPECT_EQ(QRgbToColor(image.pixel(84, 22)), Face);
  EXPECT_EQ(QRgbToColor(image.pixel(42, 3)), clYellow);  // above the caption
  // Turning the link back on takes the form's colour at once, replacing the yellow set above.
  Button->SetParentColor(true);
  EXPECT_EQ(Button->Color(), Face);
}

TEST_F(OButtonTest, RoundSizeZeroFloodsTheWholeFaceOnlyWithTheThinFrame) {
  Button->SetColor(clYellow);
  Button->SetRoundSize(0);
  const QImage& thin = Painted();
  // With no rounding the frame runs through the corner pixel itself, where a rounded button shows
  // the parent's colour.
  EXPECT_EQ(QRgbToColor(thin.pixel(0, 0)), clSilver);
  // The button is yellow, yet both inner corners, (2, 2) and its mirror (82, 20), show the
  // parent's white.
  EXPECT_EQ(QRgbToColor(thin.pixel(2, 2)), Face);
  EXPECT_EQ(QRgbToColor(thin.pixel(82, 20)), Face);
  // Hovering thickens the frame to two pixels, and now the same two points keep the button's own
  // yellow.
  Button->Perform(CM_MOUSEENTER, 0, 0);
  const QImage& thick = Painted();
  EXPECT_EQ(QRgbToColor(thick.pixel(1, 1)), clGray);
  EXPECT_EQ(QRgbToColor(thick.pixel(2, 2)), clYellow);
  EXPECT_EQ(QRgbToColor(thick.pixel(82, 20)), clYellow);
}

// The dotted rectangle is the caption's width + 6 (one "&" width less when
// the caption has any "&") by its height + 2, centred in the 85 x 23 button,
// measured in the bold font with Default. Pinned for the layer's font.
TEST_F(OButtonTest, FocusRectangleIsSizedForTheCaption) {
  // Worked from the plain caption: a box from 30 to 54 is 24 wide, so the text measures 18, and
  // (85 - 24) / 2 rounds down to 30. Its height of 13 gives (23 - 13) / 2 = 5 for the top. Bold
  // adds one pixel of width, which moves only the right edge.
  const struct {
    const char* What;
    const char* Caption;
    bool Default;
    TRect Expected;  // left, top, right, bottom
  } cases[] = {
      {"a plain caption", "Exit", false, {30, 5, 54, 18}},
      {"the bold caption of the default button", "Exit", true, {30, 5, 55, 18}},
      {"an accelerator and a doubled ampersand", "&New && Open", false, {6, 5, 78, 18}},
      {"an accelerator, bold", "Save &As", true, {19, 5, 66, 18}},
  };
  Form.Font().SetStyle({fsItalic, fsUnderline});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Button->SetCaption(c.Caption);
    Button->SetDefault(c.Default);
    Button->SetFocus();
    ASSERT_TRUE(Button->ShowsFocus());
    const QImage& image = Painted();
    // The dotted outline inverts the white face to black.
    TRect box{1000, 1000, -1, -1};
    // The whole button can be searched, because the caption is navy and the lamp's black is not
    // painted, which leaves the outline as the black part.
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 85; ++x)
        if (QRgbToColor(image.pixel(x, y)) == clBlack) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    EXPECT_EQ(box, c.Expected);
    // Drops the focus so that the next case gains it anew with its own caption and font.
    Form.SetFocusedControl(nullptr);
  }
}

TEST_F(OButtonTest, DefaultDrawsTheCaptionBoldOnly) {
  // Italic and underline are set so the test can tell whether Default adds bold to them or
  // replaces them. The bold box must equal that of a non-default button whose font is bold alone,
  // so the other styles have to be gone.
  Form.Font().SetStyle({fsItalic, fsUnderline});
  const TRect styled = CaptionBox(Painted(), Ink);
  Button->SetDefault(true);
  const TRect bold = CaptionBox(Painted(), Ink);
  Form.Font().SetStyle({fsBold});
  Button->SetDefault(false);
  const TRect plainBold = CaptionBox(Painted(), Ink);
  EXPECT_EQ(bold, plainBold);
  EXPECT_NE(bold, styled);
}

TEST_F(OButtonTest, OnlyTheLeftButtonPressesAndAReleaseInsideClicksBeforeMouseUp) {
  std::vector<std::string> events;
  Button->SetOnMouseDown(
      [&](TObject*, TMouseButton b, TShiftState, int, int) { events.push_back("down" + std::to_string(b)); });
  Button->SetOnMouseUp(
      [&](TObject*, TMouseButton b, TShiftState, int, int) { events.push_back("up" + std::to_string(b)); });
  Button->SetOnClick([&](TObject*) { events.push_back(Button->Pressed() ? "click pressed" : "click released"); });
  for (uint32_t down : {WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    Button->Perform(down, 0, MakeLParam(20, 10));
    // In the Windows numbering each button's "up" message directly follows its "down" message, so
    // adding 1 gives the matching release.
    Button->Perform(down + 1, 0, MakeLParam(20, 10));
  }
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Button->Pressed());
  Button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 10));
  EXPECT_TRUE(Button->Pressed());
  EXPECT_TRUE(Button->Focused());
  Button->Perform(WM_LBUTTONUP, 0, MakeLParam(20, 10));
  // Pins the order: OnClick runs between the two mouse events and while the button still counts as
  // pressed. The 0 is the left button's enum value.
  EXPECT_EQ(events, (std::vector<std::string>{"down0", "click pressed", "up0"}));
  EXPECT_FALSE(Button->Pressed());
}

TEST_F(OButtonTest, DisabledButtonIgnoresTheMouse) {
  std::vector<std::string> events;
  Button->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("down"); });
  // The handler is installed before disabling, so an empty list shows that the press raised no
  // event, not merely that the button stayed up.
  Button->SetEnabled(false);
  Button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 10));
  EXPECT_FALSE(Button->Pressed());
  EXPECT_TRUE(events.empty());
}

TEST_F(OButtonTest, SpaceUpClicksAfterTheReleasedRepaintEvenWithoutAPress) {
  // Moves the real pointer far from the button, because releasing Space sets the hover state from
  // where the pointer is.
  QCursor::setPos(QPoint(5000, 5000));
  Button->SetFocus();
  QImage atClick;
  Button->SetOnClick([&](TObject*) {
    PressedAtClick = Button->Pressed();
    // Copies the picture during the click. The OFF lamp found in it later shows that the released
    // look was painted before OnClick ran, unlike a mouse click, which runs while pressed.
    atClick = *Button->PaintedImage();
  });
  const intptr_t data = KeyDataFromShiftState({});
  Button->Perform(WM_KEYDOWN, VK_SPACE, data);
  // Space makes the button hot as well as pressed, without which the DOWN lamp and thick frame
  // would not appear.
  EXPECT_TRUE(Button->MouseOver());
  EXPECT_TRUE(Button->Pressed());
  EXPECT_TRUE(LampAt(*Button->PaintedImage(), "DOWN", 6, 7, Face));
  EXPECT_EQ(Px(0, 11), clGray);
  Button->Perform(WM_KEYUP, VK_SPACE, data);
  EXPECT_FALSE(PressedAtClick);
  EXPECT_FALSE(Button->MouseOver());  // the pointer is elsewhere
  EXPECT_TRUE(LampAt(atClick, "OFF", 5, 7, Face));
  // A release alone clicks too.
  PressedAtClick = true;
  Button->Perform(WM_KEYUP, VK_SPACE, data);
  EXPECT_FALSE(PressedAtClick);
}

TEST_F(OButtonTest, EnterAndEscapeClickOnlyWithoutModifiers) {
  // Escape needs Cancel. Default stays off, so plain Enter has to work through the focus alone.
  Button->SetCancel(true);
  Button->SetFocus();
  const struct {
    const char* What;
    uint16_t Key;
    TShiftState Shift;
    bool Clicks;
  } cases[] = {
      {"Enter", VK_RETURN, {}, true},
      {"Shift+Enter", VK_RETURN, {ssShift}, false},
      {"Ctrl+Enter", VK_RETURN, {ssCtrl}, false},
      {"Alt+Enter", VK_RETURN, {ssAlt}, false},
      {"Escape", VK_ESCAPE, {}, true},
      {"Shift+Escape", VK_ESCAPE, {ssShift}, false},
      {"Ctrl+Escape", VK_ESCAPE, {ssCtrl}, false},
      {"Alt+Escape", VK_ESCAPE, {ssAlt}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Clicks.clear();
    const intptr_t handled = Button->Perform(CN_KEYDOWN, c.Key, KeyDataFromShiftState(c.Shift));
    EXPECT_EQ(Clicks.size(), c.Clicks ? 1u : 0u);
    // The result tells the sender whether the key was used up: 1 with a click, 0 when a modifier
    // makes the button pass.
    EXPECT_EQ(handled, c.Clicks ? 1 : 0);
  }
  EXPECT_FALSE(Button->Pressed());  // a key click shows no press
}

TEST_F(OButtonTest, EnterClicksTheFocusedButtonOrTheDefaultOneForOtherControls) {
  TOButton* other = MakeButton("Other", 10, 60);
  other->SetDefault(true);
  auto* edit = new TEditLike(&Form);
  edit->SetParent(&Form);
  Form.HandleNeeded();  // the style word lives with the window
  const intptr_t data = KeyDataFromShiftState({});
  EXPECT_FALSE(Button->ActsAsDefault());  // no focus change yet
  Button->SetFocus();
  // The focused button wins over the one marked Default, so "Exit" is recorded although "Other"
  // has Default set.
  Button->Perform(CN_KEYDOWN, VK_RETURN, data);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Exit"}));
  edit->SetFocus();
  // With the focus in a control that does not take Enter, the form hands it to the Default button.
  edit->Perform(CN_KEYDOWN, VK_RETURN, data);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Exit", "Other"}));
  // The window style must agree with the behaviour: just the button that Enter would click now
  // carries the default push button type.
  EXPECT_EQ(GetWindowLong(other->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLong(Button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  // Default written while the edit box has the focus: the form recomputes.
  other->SetDefault(false);
  Button->SetDefault(true);
  Clicks.clear();
  edit->Perform(CN_KEYDOWN, VK_RETURN, data);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Exit"}));
}

TEST_F(OButtonTest, AcceleratorCharacterClicks) {
  Button->SetCaption("E&xit");
  auto* edit = new TEditLike(&Form);
  edit->SetParent(&Form);
  edit->SetFocus();
  const intptr_t plain = KeyDataFromShiftState({});
  const intptr_t alt = KeyDataFromShiftState({ssAlt});
  EXPECT_EQ(edit->Perform(CN_CHAR, 'x', plain), 0);  // the edit box types it
  EXPECT_TRUE(Clicks.empty());
  // Alt overrides the edit box's claim on characters, and the match ignores case: "X" finds the
  // accelerator of "E&xit".
  EXPECT_EQ(edit->Perform(CN_CHAR, 'X', alt), 1);
  EXPECT_EQ(Clicks.size(), 1u);
  Button->SetFocus();
  EXPECT_EQ(Button->Perform(CN_CHAR, 'x', plain), 1);  // a button types nothing
  EXPECT_EQ(Button->Perform(CN_CHAR, 'e', plain), 0);
  EXPECT_EQ(Clicks.size(), 2u);
  Button->SetEnabled(false);
  // Asks the form directly, which must report 0 because the sole button with this accelerator is
  // disabled.
  EXPECT_EQ(Form.Perform(CM_DIALOGCHAR, 'x', plain), 0);
}

TEST_F(OButtonTest, DisabledWhileHotKeepsTheThickFrameAndShowsOnAfterwards) {
  int enters = 0, leaves = 0;
  uint32_t enterMsg = 0, leaveMsg = 0;
  Button->SetOnMouseEnter([&](TControl* sender, TCmMouseEnter& m) {
    EXPECT_EQ(sender, Button);
    enterMsg = m.Msg;
    ++enters;
  });
  Button->SetOnMouseLeave([&](TControl*, TCmMouseEnter& m) {
    leaveMsg = m.Msg;
    ++leaves;
  });
  Button->Perform(CM_MOUSEENTER, 0, 0);
  Button->SetEnabled(false);
  // Leaving while disabled still raises OnMouseLeave but does not clear MouseOver. That is why the
  // thick frame remains, and why enabling the button again shows ON without a new enter message.
  Button->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(Button->MouseOver());
  EXPECT_TRUE(LampAt(Painted(), "DISABLED", 5, 6, Face));
  EXPECT_EQ(Px(1, 11), clGray);
  Button->SetEnabled(true);
  EXPECT_TRUE(LampAt(Painted(), "ON", 5, 7, Face));
  EXPECT_EQ(Px(1, 11), clGray);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(enterMsg, CM_MOUSEENTER);
  EXPECT_EQ(leaveMsg, CM_MOUSELEAVE);
}

TEST_F(OButtonTest, MouseMoveInsideTurnsHotAndNeverCold) {
  Button->Perform(WM_MOUSEMOVE, 0, MakeLParam(-3, 5));
  EXPECT_FALSE(Button->MouseOver());
  Button->Perform(WM_MOUSEMOVE, 0, MakeLParam(3, 5));
  EXPECT_TRUE(Button->MouseOver());
  // A move outside does not end the hover by itself; in these tests CM_MOUSELEAVE does that.
  Button->Perform(WM_MOUSEMOVE, 0, MakeLParam(300, 5));
  EXPECT_TRUE(Button->MouseOver());
  // Coordinates are signed 16-bit: 0xFFFF is -1, outside.
  TOButton* b = MakeButton("B", 10, 60);
  // The low word is x and the high word is y, so this is the point (-1, 5). Read as unsigned it
  // would be x 65535.
  b->Perform(WM_MOUSEMOVE, 0, static_cast<intptr_t>(0x0005FFFF));
  EXPECT_FALSE(b->MouseOver());
}

TEST_F(OButtonTest, CaptionChangeRepaintsWithTheBackgroundErased) {
  Painted();
  Button->Canvas()->SetPixel(0, 0, clRed);  // a corner the frame leaves alone
  Button->Repaint();
  // A plain repaint of an opaque control skips the background, so the red mark survives. A new
  // caption must erase it, with no Repaint call from the test, and leave csOpaque set afterwards.
  EXPECT_EQ(Px(0, 0), clRed);
  Button->SetCaption("Close");
  EXPECT_EQ(Px(0, 0), Face);
  EXPECT_TRUE(Button->ControlStyle().Contains(csOpaque));
}

TEST_F(OButtonTest, ParentColourChangeRecreatesTheWindow) {
  // QPointer turns null when its widget is destroyed, so it shows that the old window is gone,
  // while HandleAllocated shows that a new one already exists.
  QPointer<QWidget> before = Button->Handle();
  Form.SetColor(clYellow);
  EXPECT_EQ(Button->Color(), clYellow);
  EXPECT_TRUE(before.isNull());
  EXPECT_TRUE(Button->HandleAllocated());
}

TEST_F(OButtonTest, CommandNotificationClicksOnlyForCodeZero) {
  // The notification code is the high word. BN_CLICKED is 0, so the code 1 sent here must be
  // ignored.
  Button->Perform(CN_COMMAND, MakeWParam(0, 1), 0);
  EXPECT_TRUE(Clicks.empty());
  Button->Perform(CN_COMMAND, MakeWParam(0, BN_CLICKED), 0);
  EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(OButtonTest, InvisibleButtonPaintsNothing) {
  Painted();
  // The red mark in the middle would be painted over by any drawing of the face or caption, so its
  // survival shows that Repaint did nothing.
  Button->Canvas()->SetPixel(42, 11, clRed);
  Button->SetVisible(false);
  Button->Repaint();
  EXPECT_EQ(Px(42, 11), clRed);
}

// ---- Real Qt events on a shown window ------------------------------------------

TEST_F(OButtonTest, DragOffAndBackThenReleaseOutsideDoesNotClick) {
  ShowForm();
  QTest::mouseMove(Window(), At(20, 10));
  EXPECT_TRUE(Button->MouseOver());
  QTest::mousePress(Window(), Qt::LeftButton, {}, At(20, 10));
  EXPECT_TRUE(Button->Pressed());
  EXPECT_TRUE(LampAt(*Button->PaintedImage(), "DOWN", 6, 7, Face));
  // x 120 lies beyond the 85-pixel width. The button stays pressed while dragged off but is drawn
  // at rest, and coming back brings the DOWN look without a new press.
  QTest::mouseMove(Window(), At(120, 10));
  EXPECT_FALSE(Button->MouseOver());
  EXPECT_TRUE(LampAt(*Button->PaintedImage(), "OFF", 5, 7, Face));
  EXPECT_EQ(Px(1, 11), Face);  // thin frame again
  QTest::mouseMove(Window(), At(30, 12));
  EXPECT_TRUE(LampAt(*Button->PaintedImage(), "DOWN", 6, 7, Face));
  QTest::mouseMove(Window(), At(130, 12));
  QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(130, 12));
  EXPECT_TRUE(Clicks.empty());
  EXPECT_FALSE(Button->Pressed());
}

TEST_F(OButtonTest, ClickAndDoubleClickThroughQt) {
  ShowForm();
  QTest::mouseClick(Window(), Qt::LeftButton, {}, At(20, 10));
  EXPECT_EQ(Clicks.size(), 1u);
  EXPECT_TRUE(PressedAtClick);  // OnClick runs while still drawn pressed
  EXPECT_TRUE(Button->Focused());
  // Cleared so that the next count belongs to the double-click alone, which must add exactly one
  // entry. The right click after it adds none.
  Clicks.clear();
  QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(20, 10));
  EXPECT_EQ(Clicks.size(), 1u);
  EXPECT_FALSE(Button->Pressed());
  QTest::mouseClick(Window(), Qt::RightButton, {}, At(20, 10));
  EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(OButtonTest, KeysThroughQt) {
  TOButton* second = MakeButton("&Second", 10, 60);
  ShowForm();
  Button->SetFocus();
  // Places the pointer on the button, the opposite of the earlier Space test, so the release must
  // leave the button hot.
  QCursor::setPos(Form.Widget()->mapToGlobal(At(20, 10)));
  QTest::keyPress(Window(), Qt::Key_Space);
  EXPECT_TRUE(Button->Pressed());
  QTest::keyRelease(Window(), Qt::Key_Space);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Exit"}));
  EXPECT_TRUE(Button->MouseOver());  // the pointer is over the button
  QTest::keyClick(Window(), Qt::Key_Return);
  QTest::keyClick(Window(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Exit", "Exit"}));
  QTest::keyClick(Window(), Qt::Key_Tab);
  EXPECT_TRUE(second->Focused());
  QTest::keyClick(Window(), Qt::Key_Return);
  // Alt+S reaches the "&Second" accelerator. The recorded text keeps its "&" because the handler
  // stores the raw caption.
  QTest::keyClick(Window(), Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Exit", "Exit", "&Second", "&Second"}));
  QTest::keyClick(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(Button->Focused());
}

TEST_F(OButtonTest, AnExceptionInOnClickReachesTheApplication) {
  std::string reported;
  Application->SetOnException([&](TObject*, const Exception& e) { reported = e.Message(); });
  Button->SetOnClick([](TObject*) { throw EWriteError("Stream write error"); });
  ShowForm();
  QTest::mouseClick(Window(), Qt::LeftButton, {}, At(20, 10));
  // The handler refers to a local string and Application outlives this test, so it must be removed
  // before the string goes away.
  Application->SetOnException(nullptr);
  EXPECT_EQ(reported, "Stream write error");
  EXPECT_FALSE(Button->Pressed());  // the release still ran its steps
}

// ---- On a scaled screen ----------------------------------------------------------------
// These run at 100 % and, registered again, at 150 % and 200 % (QT_SCALE_FACTOR).

class OButtonAtScreenScale : public OButtonTest {
protected:
  static TDeviceScale Scale() { return TDeviceScale(qGuiApp->devicePixelRatio()); }
  // Hides the inherited At: in this fixture the name means the colour of a device pixel in an
  // image, not a point in the window.
  static TColor At(const QImage& image, int x, int y) { return QRgbToColor(image.pixel(x, y)); }
};

// The whole rounded frame a line thick at the screen's scale, the corners in
// the parent's colour, the lamp without its transparent black, the caption
// centred and smoothed (one colour at 100 %).
TEST_F(OButtonAtScreenScale, PaintsAtTheScreensPixels) {
  // A face unlike the parent's white makes the corners distinguishable from the interior.
  Button->SetColor(clYellow);
  Button->SetCaption("&Exit");
  const TDeviceScale scale = Scale();
  for (bool hot : {false, true}) {
    SCOPED_TRACE(hot ? "hot" : "plain");
    Button->Perform(hot ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
    const QImage& image = Painted();
    ASSERT_EQ(image.size(), scale.BufferSize(85, 23));
    ASSERT_EQ(image.devicePixelRatio(), scale.Ratio());
    const TColor frame = hot ? clGray : clSilver;
    const int line = scale.LineWidth(hot ? 2 : 1);
    const int w = image.width();
    const int h = image.height();
    // Walks inwards from the middle of all four sides across the full line thickness. The check of
    // the next pixel inside then shows that the frame is not thicker than that.
    for (int i = 0; i < line; ++i) {
      EXPECT_EQ(At(image, i, h / 2), frame);
      EXPECT_EQ(At(image, w - 1 - i, h / 2), frame);
      EXPECT_EQ(At(image, w / 2, i), frame);
      EXPECT_EQ(At(image, w / 2, h - 1 - i), frame);
    }
    EXPECT_EQ(At(image, line, h / 2), clYellow);
    for (TPoint corner : {Point(0, 0), Point(w - 1, 0), Point(0, h - 1), Point(w - 1, h - 1)})
      EXPECT_EQ(At(image, corner.X, corner.Y), Face) << corner.X << "," << corner.Y;

    const TRect lamp = scale.Rect(Bounds(5, 7, 9, 9));
    std::set<QRgb> lampColours;
    for (int y = lamp.Top; y < lamp.Bottom; ++y)
      for (int x = lamp.Left; x < lamp.Right; ++x) {
        const QRgb pixel = image.pixel(x, y);
        // The three channels must add up to more than 64, which rejects near-black as well as
        // black: smoothing while scaling could otherwise leave a dark fringe from the transparent
        // parts.
        ASSERT_GT(qRed(pixel) + qGreen(pixel) + qBlue(pixel), 0x40) << "black at " << x << "," << y;
        lampColours.insert(pixel);
      }
    // More than four colours means a real lamp was drawn, since bare face would give one.
    EXPECT_GT(lampColours.size(), 4u);

    // If no ink is found, Left + Right stays above a million and the centring checks below fail.
    TRect ink{1 << 20, 1 << 20, -1, -1};
    std::set<QRgb> inkColours;
    for (int y = scale.Edge(3); y < h - scale.Edge(3); ++y)
      for (int x = scale.Edge(18); x < w - scale.Edge(15); ++x) {
        if (At(image, x, y) == clYellow) continue;
        inkColours.insert(image.pixel(x, y));
        ink =
            Rect(std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1), std::max(ink.Bottom, y + 1));
      }
    // Smoothing blends ink with face into several shades, so more than two colours are required
    // when scaled and forbidden at 100 %, where the caption must be pure ink.
    EXPECT_EQ(inkColours.size() > 2, !scale.IsUnit());
    if (scale.IsUnit()) {
      EXPECT_EQ(inkColours, (std::set<QRgb>{ColorToQRgb(Ink) | 0xFF000000u}));
    }
    // For a centred box Left + Right equals the width. The sum is twice the centre, so the
    // tolerance allows the centre to be off by half of it.
    EXPECT_NEAR(ink.Left + ink.Right, w, scale.LineWidth(3));
    EXPECT_NEAR(ink.Top + ink.Bottom, h, scale.LineWidth(3));
  }
}
