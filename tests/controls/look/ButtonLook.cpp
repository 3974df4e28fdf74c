// Shows the rounded button in each of its states on one window, for a look
// on a real display (Xvfb + a screenshot). Quits after the given seconds.
#include <QApplication>
#include <QTimer>

#include "controls/OButton.h"
#include "toolkit/Form.h"

namespace {

TOButton* Add(TForm& form, const std::string& caption, int left, int top) {
  auto* button = new TOButton(&form);
  button->SetParent(&form);
  button->SetBounds(left, top, 113, 25);
  button->SetCaption(caption);
  return button;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Runs for 30 seconds without an argument. atoi turns text that is no number into 0, which quits
  // as soon as the event loop starts.
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  TForm form(nullptr);
  form.SetCaption("Rounded buttons");
  form.SetBounds(40, 40, 260, 250);
  form.Font().SetName("MS Sans Serif");
  form.Font().SetHeight(-11);
  form.Show();

  Add(form, "Normal", 8, 8);
  Add(form, "Hot", 136, 8)->Perform(CM_MOUSEENTER, 0, 0);
  TOButton* pressed = Add(form, "Pressed", 8, 48);
  // The pressed look needs hot as well, so the enter message is sent along with the press.
  pressed->Perform(CM_MOUSEENTER, 0, 0);
  pressed->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 10));
  Add(form, "&Focused", 136, 48)->SetFocus();
  Add(form, "Default", 8, 88)->SetDefault(true);
  Add(form, "Disabled", 136, 88)->SetEnabled(false);
  TOButton* disabledHot = Add(form, "Disabled hot", 8, 128);
  disabledHot->Perform(CM_MOUSEENTER, 0, 0);
  // Disabled only after it is hot, because the button then keeps its thick frame.
  disabledHot->SetEnabled(false);
  TOButton* corners = Add(form, "Own colour", 136, 128);
  // An own colour ends ParentColor, so the white face stands out against corners in the form's
  // colour.
  corners->SetColor(clWhite);
  TOButton* square = Add(form, "RoundSize 0", 8, 168);
  square->SetColor(clWhite);
  // Square corners with the thin frame: the white face gives way to the form's colour.
  square->SetRoundSize(0);
  Add(form, "New Photo Album", 136, 168)->SetBounds(136, 168, 113, 25);
  TOButton* wide = Add(form, "New Photo Album", 8, 208);
  wide->SetBounds(8, 208, 193, 25);

  QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  const int result = app.exec();
  // The buttons belong to the form and are destroyed here, while the QApplication still exists.
  form.DestroyComponents();
  return result;
}
