/*
 * Feeds arbitrary bytes to the layout reader as text and judges the outcome. A layout read whole
 * and one refused with a well-formed ELayoutError both give an empty verdict; a refusal with
 * another message shape, or any other exception, is a finding. PrepareLayoutFuzzing has to run
 * once before the first check.
 */
#include "tests/fuzz/LayoutHarness.h"

#include <memory>
#include <string_view>

#include "base/Exceptions.h"
#include "controls/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/ToolkitTexts.h"
#include "toolkit/dialogs/Dialogs.h"
#include "toolkit/stdctrls/StdControls.h"

namespace {

// The handlers the program's windows publish, so that layouts like theirs
// bind; they do nothing here.
constexpr std::string_view NotifyHandlers[] = {
    "FormCreate",   "OButton2Click", "OButton3Click", "Button1Click",  "Button2Click",
    "Button3Click", "Button4Click",  "Button5Click",  "ListBox1Click", "BitBtn1Click",
};

class TFuzzForm : public TForm {
public:
  explicit TFuzzForm(TComponent* owner) : TForm(owner) {
    for (const std::string_view name : NotifyHandlers)
      Published()->HandlerValue(std::string(name), TNotifyEvent([](TObject*) {}));
    Published()->HandlerValue("FormClose", TCloseEvent([](TObject*, TCloseAction&) {}));
  }
  std::string ClassName() const override { return "TFuzzForm"; }
};

}  // namespace

void PrepareLayoutFuzzing() {
  RegisterStdControls();
  RegisterDialogs();
  RegisterControls();
}

TFuzzVerdict CheckLayoutBytes(const std::uint8_t* data, std::size_t size, std::string* refusal) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    // Each input gets a new form, so nothing one layout put on it reaches the next.
    const auto form = std::make_unique<TFuzzForm>(nullptr);
    try {
      ReadLayout(text, form.get());
    } catch (const ELayoutError& e) {
      if (refusal) *refusal = e.Message();
      if (!MatchesMessageFormat(e.Message(), MessageTexts::SLayoutAt))
        return "unexpected message \"" + e.Message() + "\"";
    }
    return {};
  } catch (...) {
    return "reading the layout raised " + DescribeCurrentException();
  }
}
