// The application object: its title, the error box every escaping exception
// ends in, the handler that may take the box's place, and the message loop
// that only Terminate ends.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>

#include "tests/support/Deadline.h"
#include "tests/support/MessageBoxWatcher.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

TEST(Application, TitleComesFromTheExecutableName) {
  const struct {
    const char* What;
    const char* Path;
    const char* Title;
  } cases[] = {
      {"a lower-case name stays", "/usr/lib/velumbra/velumbra", "velumbra"},
      {"later letters go lower case", "/opt/VELUMBRA.EXE", "Velumbra"},
      {"mixed case", "/opt/VeLumBra.Exe", "Velumbra"},
      {"the first letter keeps its case", "relative/aBC", "abc"},
      {"cut at the first dot", "/x/My.Album.exe", "My"},
      {"a double extension goes whole", "/x/Album.tar.gz", "Album"},
      {"digits and signs stay", "relative/MIXED_Case-9", "Mixed_case-9"},
      {"no folder", "noslash", "noslash"},
  };
  for (const auto& c : cases) EXPECT_EQ(TApplication::TitleFromExeName(c.Path), c.Title) << c.What;
  EXPECT_EQ(Application->Title(), "toolkit_tests");
}

// The box: the message with a full stop when its last byte comes after "."
// (bytes compared unsigned), captioned with the title, a stop icon, one OK.
TEST(Application, ShowsAnEscapedExceptionInACriticalBox) {
  const struct {
    const char* What;
    const char* Message;
    const char* Shown;
  } cases[] = {
      {"a letter last gets a full stop", "Cannot open file /tmp/a b", "Cannot open file /tmp/a b."},
      {"a full stop is not doubled", "Done.", "Done."},
      {"an exclamation mark ends it", "Stop!", "Stop!"},
      {"a parenthesis ends it", "Error (7)", "Error (7)"},
      {"a byte beyond ASCII gets a full stop", "caf\xC3\xA9", "caf\xC3\xA9."},
      {"an empty message stays empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TMessageBoxWatcher box;
    Application->Call([&] { throw EFOpenError(c.Message); });
    EXPECT_TRUE(box.Shown());
    EXPECT_EQ(box.Title(), "toolkit_tests");
    EXPECT_EQ(box.Text(), c.Shown);
    EXPECT_EQ(box.Icon(), QMessageBox::Critical);
    EXPECT_EQ(box.Buttons(), 1);
  }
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
  bool ranOn = false;
  const TMessageBoxWatcher box;
  QTimer::singleShot(DeadlineMs, [] { QCoreApplication::exit(1); });  // a guard, should all else fail
  QTimer::singleShot(0, [&] {
    form->Hide();
    Application->Call([] { throw Exception("JPEG error #53"); });
    QTimer::singleShot(100, [&] {
      ranOn = true;
      Application->Terminate();
    });
  });
  Application->Run();
  EXPECT_TRUE(box.Shown());
  EXPECT_TRUE(ranOn) << "the loop ended when the error box closed";
  EXPECT_EQ(Application->ComponentCount(), 0);
}
