// The album wizard as a user meets it: opening, the forward-only pages,
// "Create", closing and reopening, the keys, and failures reaching the box.
#include <filesystem>
#include "album/AlbumAssembly.h"
#include "base/Paths.h"
#include "base/StringList.h"
#include "tests/support/AlbumExpectations.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/WizardFixture.h"

namespace {

// Counts the clicks a control reports while keeping its handler.
struct TClickCounter {
  explicit TClickCounter(TControl* control) {
    TNotifyEvent original = control->OnClick();
    control->SetOnClick([this, original](TObject* sender) {
      ++Count;
      if (original) original(sender);
    });
  }
  int Count = 0;
};

std::string PictureBytes(char seed) { return std::string(1000, seed); }

std::string WithLineFeeds(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

}  // namespace

class TWizardFlowTest : public TWizardTest {
protected:
  // Two pictures in a folder of their own and an empty album folder.
  void MakePictures() {
    PictureA = Temp.Write("pics/a.jpg", (Temp.MakeFolder("pics"), PictureBytes('a')));
    PictureB = Temp.Write("pics/b b.jpg", PictureBytes('b'));
    Album = Temp.MakeFolder("album");
  }
  // The album the engine writes for the same values, for comparison.
  std::string ReferencePage(const std::string& title, const std::string& author, int page) {
    const std::string folder = Temp.MakeFolder("reference");
    TStringList buffer;
    CreateAlbum({folder, title, author, {PictureA, PictureB}, ExtractFilePath(Application->ExeName())}, buffer);
    return TTempFolder::Read(folder + "/page" + std::to_string(page) + ".html");
  }
  void FillPageOne(const QString& title, const QString& author) {
    ASSERT_EQ(FocusedControl(), Form2->Edit1);
    Type(title);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(FocusedControl(), Form2->Edit2);
    Type(author);
  }

  TTempFolder Temp;
  std::string PictureA, PictureB, Album;
};

TEST_F(TWizardFlowTest, NewPhotoAlbumShowsTheWizardAndMinimisesTheMainWindow) {
  OpenWizard();
  EXPECT_TRUE(Form2->Widget()->isVisible());
  EXPECT_EQ(QApplication::activeWindow(), Form2->Widget());
  EXPECT_EQ(Form1->WindowState(), wsMinimized);
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 0);

  // The user restores the main window and presses again: the wizard keeps
  // its page and texts and comes back to the front.
  Type("Summer");
  TurnTo(1);
  Form1->Widget()->showNormal();
  Settle();
  ASSERT_EQ(Form1->WindowState(), wsNormal);
  Click(Form1->OButton2);
  Settle();
  EXPECT_EQ(Form1->WindowState(), wsMinimized);
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 1);
  EXPECT_EQ(Form2->Edit1->Text(), "Summer");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TWizardFlowTest, ContinueTurnsForwardAndNeverBack) {
  OpenWizard();
  Click(Form2->Button1);
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 1);
  EXPECT_EQ(FocusedControl(), Form2->ListBox1);
  Click(Form2->Button4);
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 2);
  EXPECT_EQ(FocusedControl(), Form2->Button5);
  // Only the last page's controls can be reached now.
  EXPECT_FALSE(Form2->Button1->CanFocus());
  EXPECT_FALSE(Form2->Button4->CanFocus());
  EXPECT_FALSE(Form2->Notebook1->Pages(0)->Visible());
  EXPECT_FALSE(Form2->Notebook1->Pages(1)->Visible());
  for (int i = 0; i < 6; ++i) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusedControl()->Parent(), Form2->Notebook1->Pages(2));
  }
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 2);
}

TEST_F(TWizardFlowTest, CreateWritesTheAlbumFromTheFields) {
  MakePictures();
  OpenWizard();
  FillPageOne("Holiday", "Ann");
  TurnTo(1);
  Form2->ListBox1->Items().Add(PictureA);
  Form2->ListBox1->Items().Add(PictureB);
  Form2->ListBox1->SetSelected(1, true);
  Form2->ListBox1->SetItemIndex(1);
  const TClickCounter listClicks(Form2->ListBox1);
  TurnTo(2);
  Form2->Button5->SetCaption(Album);
  Click(Form2->BitBtn1);
  Settle();

  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(TTempFolder::Read(Album + "/a.jpg"), PictureBytes('a'));
  EXPECT_EQ(TTempFolder::Read(Album + "/b b.jpg"), PictureBytes('b'));
  EXPECT_TRUE(TTempFolder::Exists(Album + "/left.bmp"));
  EXPECT_TRUE(TTempFolder::Exists(Album + "/right.bmp"));
  EXPECT_EQ(TTempFolder::Read(Album + "/page0.html"), ReferencePage("Holiday", "Ann", 0));
  const std::string lastPage = ReferencePage("Holiday", "Ann", 1);
  EXPECT_EQ(TTempFolder::Read(Album + "/page1.html"), lastPage);
  // The memo shows the last page; the wizard stays on page 3 with the
  // caret on the first entry, the selection and preview untouched.
  EXPECT_EQ(Form2->Memo1->Lines().Text(), lastPage);
  Form2->Memo1->Widget()->grab();  // a paint hands the lines to the widget
  EXPECT_EQ(Form2->Memo1->WidgetText() + "\n", WithLineFeeds(lastPage));
  EXPECT_TRUE(Form2->Widget()->isVisible());
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 2);
  EXPECT_EQ(Form2->ListBox1->ItemIndex(), 0);
  EXPECT_FALSE(Form2->ListBox1->Selected(0));
  EXPECT_TRUE(Form2->ListBox1->Selected(1));
  EXPECT_EQ(listClicks.Count, 0);
  EXPECT_EQ(Form2->ModalResult(), mrOk);
}

TEST_F(TWizardFlowTest, ClosingHidesTheWizardAndRestoresTheMainWindow) {
  OpenWizard();
  ASSERT_EQ(Form1->WindowState(), wsMinimized);
  Form2->Widget()->close();
  Settle();
  EXPECT_FALSE(Form2->Widget()->isVisible());
  EXPECT_EQ(Form1->WindowState(), wsNormal);
  EXPECT_NE(Form2->Notebook1, nullptr);

  // Closed again while the main window is already normal: nothing changes.
  Click(Form1->OButton2);
  Form1->Widget()->showNormal();
  Settle();
  const QRect before = Form1->Widget()->geometry();
  Form2->Widget()->close();
  Settle();
  EXPECT_EQ(Form1->WindowState(), wsNormal);
  EXPECT_EQ(Form1->Widget()->geometry(), before);
  EXPECT_TRUE(Form1->Widget()->isVisible());
}

TEST_F(TWizardFlowTest, ReopeningShowsEverythingAsLeft) {
  OpenWizard();
  FillPageOne("Title", "Author");
  TurnTo(1);
  Form2->ListBox1->Items().Add("/pics/one.jpg");
  Form2->ListBox1->Items().Add("/pics/two.jpg");
  Form2->ListBox1->SetSelected(1, true);
  TurnTo(2);
  Form2->Button5->SetCaption("/albums/x");
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusedControl(), Form2->Memo1);
  Type("notes");
  Form2->Widget()->close();
  Settle();

  Click(Form1->OButton2);
  Settle();
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 2);
  EXPECT_EQ(Form2->Edit1->Text(), "Title");
  EXPECT_EQ(Form2->Edit2->Text(), "Author");
  ASSERT_EQ(Form2->ListBox1->Items().Count(), 2);
  EXPECT_EQ(Form2->ListBox1->Items()[1], "/pics/two.jpg");
  EXPECT_TRUE(Form2->ListBox1->Selected(1));
  EXPECT_EQ(Form2->Button5->Caption(), "/albums/x");
  EXPECT_EQ(Form2->Memo1->Lines().Text(), "notes\r\n");
  // The memo has the focus again within the wizard's window.
  EXPECT_EQ(Form2->FocusedControl(), Form2->Memo1);
  EXPECT_EQ(Form2->Widget()->focusWidget(), Form2->Memo1->Widget());
}

// A page of the user's in the album folder stops the run before anything is
// written, with the page named in the real box, captioned with the
// application's title; the program goes on, and once the page is moved away
// the album is made.
TEST_F(TWizardFlowTest, UsersPageInTheWayIsReportedInTheErrorBox) {
  MakePictures();
  const std::string blocked = Temp.Write("album/page1.html", "old");
  chmod(blocked.c_str(), 0444);
  OpenWizard();
  TurnTo(1);
  Form2->ListBox1->Items().Add(PictureA);
  Form2->ListBox1->Items().Add(PictureB);
  TurnTo(2);
  Form2->Button5->SetCaption(Album);
  const std::string memo = Form2->Memo1->Lines().Text();
  Application->SetOnException(nullptr);
  const TMessageBoxWatcher box;
  Click(Form2->BitBtn1);
  Settle();

  EXPECT_EQ(box.Title(), Application->Title());
  EXPECT_EQ(box.Title(), "ui_tests");
  EXPECT_EQ(box.Text(), NotTheAlbums(blocked) + ".");
  EXPECT_EQ(box.Icon(), QMessageBox::Critical);
  EXPECT_EQ(box.Buttons(), 1);
  EXPECT_EQ(TTempFolder::Read(blocked), "old");
  EXPECT_EQ(FilesIn(Album).size(), 1u) << "nothing written";
  EXPECT_EQ(Form2->Memo1->Lines().Text(), memo);
  EXPECT_TRUE(Form2->Widget()->isVisible());
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 2);
  std::filesystem::rename(blocked, Temp / "old page1.html");
  Click(Form2->BitBtn1);
  EXPECT_NE(TTempFolder::Read(Album + "/page1.html").find("b%20b.jpg"), std::string::npos);
  EXPECT_EQ(TTempFolder::Read(Temp / "old page1.html"), "old");
}

// The arrows come from the program folder: a copy of this program in a
// folder without them reports the missing left arrow in the error box.
TEST_F(TWizardFlowTest, MissingArrowIsReportedInTheErrorBox) {
  MakePictures();
  const TProcessRunner copy(TProgramFolder(Temp, TProgramFolder::WithoutArrows).Install(Application->ExeName()));
  TProcessSetup setup;
  setup.Environment = {"VELUMBRA_TEST_ALBUM=" + Album, "VELUMBRA_TEST_PICTURE=" + PictureA,
                       "QT_QPA_PLATFORM=offscreen"};
  const TProcessResult child = copy.Run({"--gtest_filter=TWizardFlowTest.CreateInTheProgramFolderGiven"}, setup);
  EXPECT_EQ(child.ExitCode, 0) << child.Err;
  const std::string& output = child.Out;
  EXPECT_NE(output.find("BOX|ui_tests|Cannot open file " + Temp.Path() + "/program/left.bmp.|"), std::string::npos)
      << output;
  EXPECT_NE(output.find("AFTER|visible|page 2|"), std::string::npos) << output;
  EXPECT_FALSE(TTempFolder::Exists(Album + "/left.bmp"));
  EXPECT_FALSE(TTempFolder::Exists(Album + "/page0.html"));
}

// Run by the test above in its copy of the program.
TEST_F(TWizardFlowTest, CreateInTheProgramFolderGiven) {
  const char* album = std::getenv("VELUMBRA_TEST_ALBUM");
  if (!album) GTEST_SKIP() << "run by MissingArrowIsReportedInTheErrorBox";
  OpenWizard();
  TurnTo(1);
  Form2->ListBox1->Items().Add(std::getenv("VELUMBRA_TEST_PICTURE"));
  TurnTo(2);
  Form2->Button5->SetCaption(album);
  Application->SetOnException(nullptr);
  const TMessageBoxWatcher box;
  Click(Form2->BitBtn1);
  Settle();
  std::printf("BOX|%s|%s|\n", box.Title().c_str(), box.Text().c_str());
  std::printf("AFTER|%s|page %d|\n", Form2->Widget()->isVisible() ? "visible" : "hidden",
              Form2->Notebook1->PageIndex());
}

// ---- Focus and keys ------------------------------------------------------------------

TEST_F(TWizardFlowTest, FirstFocusIsTheTitleBox) {
  OpenWizard();
  EXPECT_EQ(FocusedControl(), Form2->Edit1);
  EXPECT_EQ(Form2->ActiveControl(), Form2->Edit1);
}

TEST_F(TWizardFlowTest, TabFollowsEachPagesOrder) {
  struct TPageOrder {
    int Page;
    std::vector<TWinControl*> Order;
  };
  OpenWizard();
  const std::vector<TPageOrder> pages = {
      {0, {Form2->Edit1, Form2->Button1, Form2->Edit2}},
      {1, {Form2->ListBox1, Form2->Button2, Form2->Button3, Form2->Button4}},
      {2, {Form2->Button5, Form2->BitBtn1, Form2->Memo1}},
  };
  for (const TPageOrder& page : pages) {
    TurnTo(page.Page);
    ASSERT_EQ(FocusedControl(), page.Order.front()) << "page " << page.Page;
    for (size_t i = 1; i <= page.Order.size(); ++i) {
      Key(Qt::Key_Tab);
      EXPECT_EQ(FocusedControl(), page.Order[i % page.Order.size()]) << "page " << page.Page << " step " << i;
    }
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedControl(), page.Order.back()) << "page " << page.Page;
    Key(Qt::Key_Tab);
  }
}

// Enter in the title or author box is a dialog key nobody takes: no page
// turns and "Create" (the hidden default button) is not pressed.
TEST_F(TWizardFlowTest, EnterInTheEditBoxesPressesNothing) {
  OpenWizard();
  const TClickCounter creates(Form2->BitBtn1);
  Type("a");
  Key(Qt::Key_Return);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusedControl(), Form2->Edit2);
  Type("b");
  Key(Qt::Key_Enter);
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 0);
  EXPECT_EQ(creates.Count, 0);
  EXPECT_EQ(Form2->Edit1->Text(), "a");
  EXPECT_EQ(Form2->Edit2->Text(), "b");
  EXPECT_TRUE(Errors.empty());
}

// In the memo Enter makes a new line and "Create" is not pressed, although it
// is the window's default button while the memo has the focus.
TEST_F(TWizardFlowTest, EnterInTheMemoMakesANewLine) {
  OpenWizard();
  TurnTo(2);
  const TClickCounter creates(Form2->BitBtn1);
  EXPECT_FALSE(Form2->BitBtn1->Active());
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusedControl(), Form2->Memo1);
  EXPECT_TRUE(Form2->BitBtn1->Active());
  Type("ab");
  Key(Qt::Key_Return);
  Type("cd");
  EXPECT_EQ(Form2->Memo1->Lines().Text(), "ab\r\ncd\r\n");
  EXPECT_EQ(creates.Count, 0);
  EXPECT_EQ(FocusedControl(), Form2->Memo1);
}

// Space on "Continue" turns the page like a click; Enter clicks the focused
// button.
TEST_F(TWizardFlowTest, KeysPressTheFocusedButton) {
  OpenWizard();
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusedControl(), Form2->Button1);
  Key(Qt::Key_Space);
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 1);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusedControl(), Form2->Button4);
  Key(Qt::Key_Return);
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 2);
}
