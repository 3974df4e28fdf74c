// The application object: its title and the error box every escaping
// exception ends in, after which the program goes on.
#include <QMessageBox>
#include <QTimer>
#include "Button.h"
#include "WizardFixture.h"

namespace {

struct TBox {
  QString Title, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QList<QAbstractButton*>::size_type Buttons = 0;
};

void AcceptNextBox(TBox& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return AcceptNextBox(seen);
    seen = {box->windowTitle(), box->text(), box->icon(), box->buttons().size()};
    box->accept();
  });
}

}  // namespace

TEST(Application, TitleComesFromTheExecutableName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/usr/lib/velumbra/velumbra", "velumbra"},
      {"/opt/VeLumBra.Exe", "Velumbra"},
      {"/x/Album.tar.gz", "Album"},
      {"relative/MIXED_Case-9", "Mixed_case-9"},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(TApplication::TitleFromExeName(path), title) << path;
  EXPECT_EQ(Application->Title(), "ui_tests");
}

// The box: the message with a full stop when its last byte comes after "."
// (bytes compared unsigned), captioned with the title, a stop icon, one OK.
TEST(Application, ErrorBoxShowsTheMessageWithTheFullStopRule) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Cannot open file /a/b", "Cannot open file /a/b."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"Error (7)", "Error (7)"},
      {"caf\xC3\xA9", "caf\xC3\xA9."},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) {
    TBox box;
    AcceptNextBox(box);
    Application->HandleException(Exception(message));
    EXPECT_EQ(box.Text.toStdString(), shown);
    EXPECT_EQ(box.Title, "ui_tests");
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.Buttons, 1);
  }
}

// An exception escaping a click handler is reported and the window goes on
// taking input.
TEST_F(TWizardTest, HandlerExceptionReachesTheApplication) {
  OpenWizard();
  int clicks = 0;
  Form2->Button1->SetOnClick([&](TObject*) {
    ++clicks;
    throw EFOpenError("Cannot open file /gone.jpg");
  });
  Click(Form2->Button1);
  Click(Form2->Button1);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Errors, (std::vector<std::string>{"Cannot open file /gone.jpg", "Cannot open file /gone.jpg"}));
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 0);
}
