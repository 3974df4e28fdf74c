#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "Application.h"
#include "Form.h"

TEST(Application, TitleComesFromTheExecutableName) {
  const struct {
    const char* Path;
    const char* Title;
  } cases[] = {
      {"/usr/bin/velumbra", "velumbra"},
      {"/opt/VELUMBRA.EXE", "Velumbra"},
      {"/x/My.Album.exe", "My"},
      {"relative/aBC", "abc"},
      {"noslash", "noslash"},
  };
  for (const auto& c : cases) EXPECT_EQ(TApplication::TitleFromExeName(c.Path), c.Title) << c.Path;
  EXPECT_EQ(Application->Title(), "toolkit_tests");
}

TEST(Application, ShowsAnEscapedExceptionInACriticalBox) {
  std::string title, text;
  int buttons = -1;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle().toStdString();
    text = box->text().toStdString();
    icon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  });
  Application->Call([] { throw EFOpenError("Cannot open file /tmp/a b"); });
  EXPECT_EQ(title, "toolkit_tests");
  EXPECT_EQ(text, "Cannot open file /tmp/a b.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, 1);
}

TEST(Application, HandsExceptionsToOnExceptionAndNeverLetsThemOut) {
  std::vector<std::string> seen;
  Application->SetOnException([&](TObject* sender, const Exception& e) {
    EXPECT_EQ(sender, Application);
    seen.push_back(e.Message());
  });
  Application->Call([] { throw EWriteError("Stream write error."); });
  Application->Call([] { throw 42; });
  Application->SetOnException([](TObject*, const Exception&) { throw std::runtime_error("again"); });
  Application->Call([] { throw Exception("x"); });  // the failing report is swallowed
  Application->SetOnException(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"Stream write error.", "An unknown error occurred"}));
}

// The message loop ends only when the application is told to terminate. Qt
// would end it by itself when its last visible window closes: an error box
// shown while no form is visible took the program with it, exit code 0.
TEST(Application, OnlyTerminateEndsTheMessageLoop) {
  auto* form = new TForm(Application);
  Application->SetMainForm(form);
  bool boxShown = false, ranOn = false;
  QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // a guard, should all else fail
  QTimer::singleShot(0, [&] {
    form->Hide();
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxShown = true;
        box->button(QMessageBox::Ok)->click();
      }
    });
    Application->Call([] { throw Exception("JPEG error #53"); });
    QTimer::singleShot(100, [&] {
      ranOn = true;
      Application->Terminate();
    });
  });
  Application->Run();
  EXPECT_TRUE(boxShown);
  EXPECT_TRUE(ranOn) << "the loop ended when the error box closed";
  EXPECT_EQ(Application->ComponentCount(), 0);
}
