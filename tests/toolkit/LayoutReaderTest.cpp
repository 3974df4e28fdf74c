/*
 * Loads forms from layout text and checks both what gets built and how bad text is refused. The
 * reader finds control classes in the registry, properties in each class's table, and event
 * handlers and fields by the names the form has published, so all of these must be set up before a
 * text is loaded. One full sample serves the success test and is also cut short and damaged at
 * random; short texts with one fault each check the exact error message.
 */
#include <gtest/gtest.h>

#include <random>
#include "tests/toolkit/Probe.h"
#include "toolkit/ClassRegistry.h"
#include "toolkit/Form.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/PropertyTable.h"

namespace {

// A control with one property of each kind the layouts use.
class TLayoutProbe : public TProbe {
  VELUMBRA_CLASS_NAME(TLayoutProbe)

public:
  explicit TLayoutProbe(TComponent* owner) : TProbe(owner) {}
  static const TPropertyTable& ClassProperties() {
    // Both tables are static, so they are built on first use and shared by all probes. The
    // enumeration and the set use the same names, lkPlain as 0 and lkFancy as 1.
    static const TIdentTable kinds = {{"lkPlain", 0}, {"lkFancy", 1}};
    // Built on the table of TWinControl, so the inherited properties such as Left, Caption and
    // TabOrder are found as well as the four added here.
    static const TPropertyTable table = TPropertyTable(&TWinControl::ClassProperties())
                                            .Strings("Items.Strings", &TLayoutProbe::SetItems)
                                            .Bytes("Picture.Data", &TLayoutProbe::SetData)
                                            .Enum("Kind", &TLayoutProbe::SetKind, kinds)
                                            .Set("Options", &TLayoutProbe::SetOptions, kinds);
    return table;
  }
  // Lets the reader reach this class's table through a pointer to a base class.
  const TPropertyTable& PropertyTable() const override { return ClassProperties(); }

  void SetItems(const std::vector<std::string>& items) { Items = items; }
  void SetData(const std::vector<uint8_t>& data) { Data = data; }
  void SetKind(int kind) { Kind = kind; }
  void SetOptions(TSet<int> options) { Options = options; }

  std::vector<std::string> Items;
  std::vector<uint8_t> Data;
  int Kind = 0;
  TSet<int> Options;
};

class LayoutReader : public testing::Test {
protected:
  // Runs once before the first test of the suite. Without it the reader would answer "Class
  // TLayoutProbe not found" to the sample.
  static void SetUpTestSuite() { RegisterClass<TLayoutProbe>(); }
};

class TLayoutForm : public TForm {
public:
  explicit TLayoutForm(TComponent* owner) : TForm(owner) {
    // The text refers to methods and fields by name, so each one it may use is published in the
    // constructor, before any loading. A name left out here ends in "handler ... not found".
    Published()->Handler("FirstClick", this, &TLayoutForm::FirstClick);
    Published()->Handler("SecondClick", this, &TLayoutForm::SecondClick);
    Published()->Handler("FormCreate", this, &TLayoutForm::FormCreate);
    Published()->Field("First", First);
  }
  // Error messages use this name until the object's own name has been read.
  std::string ClassName() const override { return "TLayoutForm"; }

  // Records the handler together with the sender's name, so a handler bound to the wrong control
  // shows up.
  void FirstClick(TObject* sender) { Clicks.push_back("first:" + dynamic_cast<TComponent*>(sender)->Name()); }
  void SecondClick(TObject* sender) { Clicks.push_back("second:" + dynamic_cast<TComponent*>(sender)->Name()); }
  void FormCreate(TObject*) { Created = true; }

  // Null until the reader has made a component named First.
  TLayoutProbe* First = nullptr;
  std::vector<std::string> Clicks;
  bool Created = false;
};

// Second is stored before First although its TabOrder is the higher one, so the numbers must count
// and not the place in the text. The captions hold a doubled quote, strings joined by "+" and a
// character given by its code; the binary data mixes upper and lower case and has a space in it.
const char* const TwoControls = R"(object LayoutForm: TLayoutForm
  Left = 270
  Top = 133
  Caption = 'It''s a test'
  ClientWidth = 234
  ClientHeight = 148
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  PixelsPerInch = 96
  OnCreate = FormCreate
  object Holder: TLayoutProbe
    Left = 8
    Top = 8
    Width = 215
    Height = 129
    TabOrder = 0
    TabStop = False
    object Second: TLayoutProbe
      Left = 56
      Top = 96
      Width = 113
      Height = 25
      Caption = 'Exit'
      TabOrder = 1
      OnClick = SecondClick
    end
    object First: TLayoutProbe
      Left = 8
      Top = 40
      Width = 193
      Height = 25
      Caption = 'New' +
        ' Photo'#32'Album'
      TabOrder = 0
      OnClick = FirstClick
      Items.Strings = (
        'one'
        'two')
      Picture.Data = {0A0b FF}
      Kind = lkFancy
      Options = [lkPlain, lkFancy]
    end
  end
end
)";

}  // namespace

TEST_F(LayoutReader, BuildsTheStoredFormWithPositionsCaptionsTabOrderAndHandlers) {
  TLayoutForm form(nullptr);
  form.LoadLayoutText(TwoControls);
  // OnCreate has run by the time loading returns.
  EXPECT_TRUE(form.Created);
  EXPECT_EQ(form.Name(), "LayoutForm");
  EXPECT_EQ(form.Caption(), "It's a test");
  // The text gives ClientWidth and ClientHeight, and the bounds come out at the same 234 by 148: a
  // form's bounds don't include the window's frame.
  EXPECT_EQ(form.BoundsRect(), Bounds(270, 133, 234, 148));
  EXPECT_EQ(form.BorderStyle(), bsSingle);
  EXPECT_EQ(form.BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(form.Font().Style(), TFontStyles{fsBold});

  auto* holder = form.FindComponentOf<TLayoutProbe>("Holder");
  auto* first = form.FindComponentOf<TLayoutProbe>("First");
  auto* second = form.FindComponentOf<TLayoutProbe>("Second");
  ASSERT_TRUE(holder && first && second);
  // The published field has been filled with the very component that the search by name finds.
  EXPECT_EQ(form.First, first);
  EXPECT_EQ(first->Parent(), holder);
  // The parent is the object it is nested in, but the owner is the form, so a search from the form
  // finds controls at any depth.
  EXPECT_EQ(first->Owner(), &form);
  EXPECT_EQ(first->BoundsRect(), Bounds(8, 40, 193, 25));
  EXPECT_EQ(second->BoundsRect(), Bounds(56, 96, 113, 25));
  // 'New', ' Photo', the character 32 (a space) and 'Album' become one string.
  EXPECT_EQ(first->Caption(), "New Photo Album");
  EXPECT_EQ(second->Caption(), "Exit");
  // Stored out of order, applied as numbered.
  EXPECT_EQ(first->TabOrder(), 0);
  EXPECT_EQ(second->TabOrder(), 1);
  EXPECT_FALSE(holder->TabStop());
  // Children follow the form's font and colour.
  EXPECT_EQ(first->Font().Style(), TFontStyles{fsBold});
  EXPECT_EQ(first->Color(), clBtnFace);

  EXPECT_EQ(first->Items, (std::vector<std::string>{"one", "two"}));
  // Two hex digits make a byte, and the space between the groups doesn't count: 0A, 0b, FF.
  EXPECT_EQ(first->Data, (std::vector<uint8_t>{0x0A, 0x0B, 0xFF}));
  EXPECT_EQ(first->Kind, 1);
  EXPECT_EQ(first->Options, (TSet<int>{0, 1}));

  // Clicked in the opposite order to the tab order, so each entry must come from the control's own
  // handler.
  second->Click();
  first->Click();
  EXPECT_EQ(form.Clicks, (std::vector<std::string>{"second:Second", "first:First"}));
}

namespace {

// Returns the reader's message, or "no error" if the text loads, which matches none of the
// expected messages. Each call has a form of its own, so nothing built by an earlier text can
// clash. Exceptions of other types pass through and fail the test.
std::string ErrorOf(const std::string& text) {
  TLayoutForm form(nullptr);
  try {
    form.LoadLayoutText(text);
  } catch (const ELayoutError& e) {
    return e.Message();
  }
  return "no error";
}

}  // namespace

TEST_F(LayoutReader, NamesTheUnknownPropertyObjectAndLine) {
  const std::string message = ErrorOf(
      "object LayoutForm: TLayoutForm\n"
      "  object First: TLayoutProbe\n"
      "    Left = 8\n"
      "    Colour = clRed\n"
      "  end\n"
      "end\n");
  // Lines count from 1, and the innermost open object is named, not the form around it.
  EXPECT_EQ(message, "Error reading First at line 4: Property Colour does not exist");
}

TEST_F(LayoutReader, FailsLoudlyOnUnknownNames) {
  // Each text has one fault, and the message gives its line. FormCreate exists and suits OnCreate,
  // but OnClose also passes a close action, so the handler is refused by its parameters and not by
  // its name.
  const struct {
    const char* What;
    const char* Text;
    const char* Message;
  } cases[] = {
      {"an unknown class", "object F: TLayoutForm\n object X: TNoSuchClass\n end\nend",
       "Error reading X at line 2: Class TNoSuchClass not found"},
      {"an unknown nested property", "object F: TLayoutForm\n Font.Heigth = 3\nend",
       "Error reading F at line 2: Property Font.Heigth does not exist"},
      {"an unknown handler", "object F: TLayoutForm\n OnCreate = Missing\nend",
       "Error reading F at line 2: Invalid property value: handler Missing not found"},
      {"a handler of another event", "object F: TLayoutForm\n OnClose = FormCreate\nend",
       "Error reading F at line 2: Invalid property value: handler FormCreate does not fit the event"},
      {"an unknown identifier", "object F: TLayoutForm\n BorderStyle = bsRound\nend",
       "Error reading F at line 2: Invalid property value bsRound"},
      {"a value of the wrong kind", "object F: TLayoutForm\n Left = 'x'\nend",
       "Error reading F at line 2: Invalid property value 'x'"},
      {"a name twice", "object F: TLayoutForm\n object A: TLayoutProbe\n end\n object A: TLayoutProbe\n end\nend",
       "Error reading A at line 4: A component named A already exists"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Text), c.Message) << c.What;
}

// Damaged text names the object, the line and what was wrong there.
TEST_F(LayoutReader, ReportsDamagedText) {
  const struct {
    const char* What;
    const char* Text;
    const char* Message;
  } cases[] = {
      {"empty", "", "Error reading TLayoutForm at line 1: Invalid layout: object expected but end of text found"},
      {"no name", "object",
       "Error reading TLayoutForm at line 1: Invalid layout: identifier expected but end of text found"},
      {"no end", "object F: TLayoutForm",
       "Error reading F at line 1: Invalid layout: end expected but end of text found"},
      {"no value", "object F: TLayoutForm\n Left =",
       "Error reading F at line 2: Invalid layout: property value expected but end of text found"},
      {"no equals sign", "object F: TLayoutForm\n Left 3\nend",
       "Error reading F at line 2: Invalid layout: '=' expected but 3 found"},
      {"open string", "object F: TLayoutForm\n Caption = 'open\nend",
       "Error reading F at line 2: Invalid layout: Unterminated string"},
      {"integer too large", "object F: TLayoutForm\n Left = 99999999999999999999\nend",
       "Error reading F at line 2: Invalid layout: Invalid number 99999999999999999999"},
      {"float too large", "object F: TLayoutForm\n Left = 1e999\nend",
       "Error reading F at line 2: Invalid layout: Invalid number 1e999"},
      {"letters in a number", "object F: TLayoutForm\n Left = 12abc\nend",
       "Error reading F at line 2: Invalid layout: Invalid number 12abc"},
      {"odd binary digits", "object F: TLayoutForm\n Picture = {0A0}\nend",
       "Error reading F at line 2: Invalid layout: Invalid binary data"},
      {"open set", "object F: TLayoutForm\n Options = [a, \nend",
       "Error reading F at line 3: Invalid layout: ']' expected but end of text found"},
      {"open list", "object F: TLayoutForm\n Items = ( 'a' \n",
       "Error reading F at line 3: Invalid layout: ')' expected but end of text found"},
      {"text after the end", "object F: TLayoutForm\n Left = 1\nend\nextra",
       "Error reading F at line 4: Invalid layout: end of text expected but extra found"},
      {"control character", "object F: TLayoutForm\n Left = \x01\nend",
       "Error reading F at line 2: Invalid layout: Invalid character 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Text), c.Message) << c.What;
}

TEST_F(LayoutReader, SurvivesEveryTruncationAndRandomDamage) {
  const std::string text = TwoControls;
  // Everything short of the final "end" is incomplete.
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    TLayoutForm form(nullptr);
    EXPECT_THROW(form.LoadLayoutText(text.substr(0, length)), ELayoutError) << length;
  }
  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 random(3);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = text;
    // A byte may be replaced by itself or land inside a caption, so the damaged text can still be
    // valid; the test therefore doesn't demand an error.
    for (int flips = 0; flips < 3; ++flips) damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
    TLayoutForm form(nullptr);
    try {
      form.LoadLayoutText(damaged);
    } catch (const Exception&) {
    }
  }
}

TEST_F(LayoutReader, RefusesDeepNesting) {
  std::string text = "object F: TLayoutForm\n";
  for (int i = 0; i < 200; ++i) text += "object P" + std::to_string(i) + ": TLayoutProbe\n";
  // The text never closes its objects, but the depth limit must be reported on the way down,
  // before the missing ends are noticed. This keeps the nesting in a text from using up the stack.
  EXPECT_NE(ErrorOf(text).find("nested more than 64 deep"), std::string::npos);
}
