// The wizard's album folder: "Please select a folder..." opens the real
// folder browser, and a confirmed folder becomes the button's caption.
#include <QDir>
#include <QLineEdit>

#include "tests/dialogs/ModalDriver.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/WizardFixture.h"

namespace {

const std::string NoFolderYet = "Please select a folder...";

class Unit2Folder : public TWizardTest {
protected:
  void SetUp() override {
    TWizardTest::SetUp();
    OpenWizard();
    TurnTo(2);
  }
  // Clicks the button; the step deals with the browser.
  void Browse(const std::function<void(QFileDialog&)>& step) {
    Driver.WhenShown(step);
    Click(Form2->Button5);
    Settle();
    ASSERT_TRUE(Driver.ActionRan());
    ASSERT_FALSE(Driver.LeftOpen());
  }
  static std::function<void(QFileDialog&)> Choosing(const std::string& folder) {
    return [folder](QFileDialog& dialog) {
      dialog.selectFile(QString::fromStdString(folder));
      Accept(dialog);
    };
  }
  static void Cancel(QFileDialog& dialog) { dialog.reject(); }

  TTempFolder Temp;
  TModalDriver Driver;
};

TEST_F(Unit2Folder, CancelKeepsTheCaptionBeforeAndAfterAChoice) {
  Browse(Cancel);
  EXPECT_EQ(Form2->Button5->Caption(), NoFolderYet);
  const std::string album = Temp.MakeFolder("album");
  Browse(Choosing(album));
  EXPECT_EQ(Form2->Button5->Caption(), album);
  Browse([&](QFileDialog& dialog) {
    dialog.selectFile(QString::fromStdString(Temp.Path()));
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(Form2->Button5->Caption(), album);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Unit2Folder, TheBrowserIsModalToTheWizardAndCentred) {
  bool ownedByWizard = false, wizardBlocked = false;
  QPoint offCentre;
  Browse([&](QFileDialog& dialog) {
    ownedByWizard = dialog.parentWidget() && dialog.parentWidget()->window() == Form2->Widget()->window();
    wizardBlocked = QApplication::activeModalWidget() == &dialog && dialog.isModal();
    offCentre = dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center();
    dialog.reject();
  });
  EXPECT_TRUE(ownedByWizard);
  EXPECT_TRUE(wizardBlocked);
  EXPECT_LE(offCentre.manhattanLength(), 1);
}

TEST_F(Unit2Folder, TheRootIsASlash) {
  Browse([](QFileDialog& dialog) {
    dialog.setDirectory("/");
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
    Accept(dialog);
  });
  EXPECT_EQ(Form2->Button5->Caption(), "/");
}

TEST_F(Unit2Folder, TheNextOpeningPreselectsTheLastFolder) {
  const std::string album = Temp.MakeFolder("albums/summer");
  Browse(Choosing(album));
  QStringList preselected;
  QString openedAt;
  Browse([&](QFileDialog& dialog) {
    preselected = dialog.selectedFiles();
    openedAt = dialog.directory().absolutePath();
    Accept(dialog);
  });
  EXPECT_EQ(preselected, QStringList{QString::fromStdString(album)});
  EXPECT_EQ(openedAt.toStdString(), Temp / "albums");
  EXPECT_EQ(Form2->Button5->Caption(), album);
}

// The caption shows the ampersand as an accelerator mark, as every caption
// does, while its text stays the path that "Create" reads.
TEST_F(Unit2Folder, AnAmpersandStaysInTheCaptionsText) {
  const std::string album = Temp.MakeFolder("Tom &Jerry");
  Browse(Choosing(album));
  EXPECT_EQ(Form2->Button5->Caption(), album);
  // Alt and the marked letter press the button: the browser opens again.
  // (A window manager gives the wizard the keyboard back when the browser
  // closes; the offscreen platform has none.)
  Form2->Widget()->activateWindow();
  Settle();
  Driver.WhenShown([](QFileDialog& dialog) { dialog.reject(); });
  Key(Qt::Key_J, Qt::AltModifier);
  Settle();
  EXPECT_TRUE(Driver.ActionRan());
  EXPECT_EQ(Form2->Button5->Caption(), album);
}

}  // namespace
