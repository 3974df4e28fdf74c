/*
 * Drives TJvBrowseFolder through a real QFileDialog and checks how the dialog opens and which path
 * is left in Directory afterwards. Each test hands Run a step, which TModalDriver plays inside the
 * dialog's own event loop while Execute waits, so the result is checked after Run returns. The
 * browser object lives for the whole test, and several tests open it repeatedly to see that an
 * accepted folder is remembered and a cancelled one is not. Folders to choose from are made below
 * a temporary folder.
 */
#include "toolkit/dialogs/JvBrowseFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "tests/dialogs/ModalDriver.h"
#include "tests/support/TempFolder.h"

namespace {

// What the browser looked like when it opened.
struct TOpening {
  QString Folder;
  QStringList Selected;
  QString TypedName;
};

class JvBrowseFolder : public testing::Test {
protected:
  JvBrowseFolder() : FOwner(nullptr), FBrowser(new TJvBrowseFolder(&FOwner)) {
    FBrowser->SetPosition(fpScreenCenter);
    FBrowser->SetRootDirectory(fdRootFolder);
  }
  // Makes the folder with any missing parents; a second call for an existing one only returns its
  // path. The cleaned form has no doubled or trailing slash, so it can be compared directly with
  // what the browser returns.
  QString Folder(const QString& name) {
    const QString path = QString::fromStdString(FTemp / name.toStdString());
    QDir().mkpath(path);
    return QDir::cleanPath(path);
  }
  // Opens the browser, notes how it opened, and confirms whatever the step
  // leaves chosen (or cancels when the step says so).
  bool Run(const std::function<void(QFileDialog&)>& step, TOpening* opening = nullptr) {
    // Arming comes before Execute, which does not return until the dialog is closed. The opening
    // is noted ahead of the step, since the step may change the selection and the typed name.
    FDriver.WhenShown([&](QFileDialog& dialog) {
      if (opening)
        *opening = {dialog.directory().absolutePath(), dialog.selectedFiles(),
                    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text()};
      step(dialog);
    });
    const bool result = FBrowser->Execute();
    EXPECT_TRUE(FDriver.ActionRan());
    EXPECT_FALSE(FDriver.LeftOpen());
    return result;
  }
  static void Choose(QFileDialog& dialog, const QString& folder) {
    dialog.selectFile(folder);
    Accept(dialog);
  }

  TTempFolder FTemp;
  TComponent FOwner;
  TJvBrowseFolder* FBrowser;
  TModalDriver FDriver;
};

TEST_F(JvBrowseFolder, OpensCentredAtTheRootWithTheUsualPlacesAndANewFolderCommand) {
  QRect geometry;
  QList<QUrl> places;
  bool directoriesOnly = false, nonNative = false, modal = false, newFolder = false;
  TOpening opening;
  const bool result = Run(
      [&](QFileDialog& dialog) {
        geometry = dialog.frameGeometry();
        places = dialog.sidebarUrls();
        nonNative = dialog.testOption(QFileDialog::DontUseNativeDialog);
        directoriesOnly = dialog.fileMode() == QFileDialog::Directory && dialog.testOption(QFileDialog::ShowDirsOnly);
        modal = dialog.isModal();
        auto* button = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton"));
        newFolder = button && button->isVisible() && button->isEnabled();
        dialog.reject();
      },
      &opening);
  EXPECT_FALSE(result);
  EXPECT_EQ(FBrowser->Directory(), "");
  EXPECT_EQ(opening.Folder, "/");
  EXPECT_TRUE(nonNative);
  EXPECT_TRUE(directoriesOnly);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(newFolder);
  EXPECT_TRUE(places.contains(QUrl::fromLocalFile("/")));
  EXPECT_TRUE(places.contains(QUrl::fromLocalFile(QDir::homePath())));
  const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
  // The two offsets together may come to one pixel, which allows for integer rounding of the
  // centre in one direction.
  EXPECT_LE((geometry.center() - workArea.center()).manhattanLength(), 1)
      << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x" << geometry.height();
}

TEST_F(JvBrowseFolder, AConfirmedFolderBecomesDirectoryWithoutATrailingSlash) {
  const QString folder = Folder("album");
  EXPECT_TRUE(Run([&](QFileDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder + "//");
    Accept(dialog);
  }));
  EXPECT_EQ(FBrowser->Directory(), folder.toStdString());
}

TEST_F(JvBrowseFolder, TheRootStaysASlash) {
  // A different starting value shows that the slash comes from this choice and is not left over.
  FBrowser->SetDirectory(Folder("before").toStdString());
  EXPECT_TRUE(Run([](QFileDialog& dialog) {
    dialog.setDirectory("/");
    // With no name typed, Qt's directory mode yields the folder being displayed, here the root.
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
    Accept(dialog);
  }));
  EXPECT_EQ(FBrowser->Directory(), "/");
}

TEST_F(JvBrowseFolder, CancelOrCloseKeepsTheLastChoice) {
  const QString first = Folder("first");
  ASSERT_TRUE(Run([&](QFileDialog& dialog) { Choose(dialog, first); }));
  const QString other = Folder("other");
  // Each way first selects another folder, so a browser that stored the selection without an
  // acceptance would be caught.
  const std::function<void(QFileDialog&)> ways[] = {
      [&](QFileDialog& dialog) {
        dialog.selectFile(other);
        dialog.reject();
      },
      [&](QFileDialog& dialog) {
        dialog.selectFile(other);
        QTest::keyClick(&dialog, Qt::Key_Escape);
      },
      [&](QFileDialog& dialog) {
        dialog.selectFile(other);
        dialog.close();
      },
  };
  for (const auto& way : ways) {
    EXPECT_FALSE(Run(way));
    EXPECT_EQ(FBrowser->Directory(), first.toStdString());
  }
}

TEST_F(JvBrowseFolder, TheLastChoiceIsPreselectedOnTheNextOpening) {
  const QString chosen = Folder("photos/2024");
  ASSERT_TRUE(Run([&](QFileDialog& dialog) { Choose(dialog, chosen); }));
  TOpening opening;
  EXPECT_TRUE(Run([](QFileDialog& dialog) { Accept(dialog); }, &opening));
  // For photos/2024 the browser opens the parent, photos, with 2024 selected and typed, so
  // accepting at once gives the same folder again.
  EXPECT_EQ(opening.Folder, Folder("photos"));
  EXPECT_EQ(opening.Selected, QStringList{chosen});
  EXPECT_EQ(opening.TypedName, "2024");
  EXPECT_EQ(FBrowser->Directory(), chosen.toStdString());
}

TEST_F(JvBrowseFolder, AVanishedLastChoiceOpensItsNearestParent) {
  const QString chosen = Folder("gone/deeper");
  ASSERT_TRUE(Run([&](QFileDialog& dialog) { Choose(dialog, chosen); }));
  // Removing gone takes deeper with it, so the nearest parent still there is the temporary folder.
  QDir(Folder("gone")).removeRecursively();
  TOpening opening;
  EXPECT_FALSE(Run([](QFileDialog& dialog) { dialog.reject(); }, &opening));
  EXPECT_EQ(opening.Folder, QString::fromStdString(FTemp.Path()));
  EXPECT_EQ(FBrowser->Directory(), chosen.toStdString());
}

TEST_F(JvBrowseFolder, NamesWithAmpersandsAndBlanksComeBackUnchanged) {
  // Read as label text, a single ampersand would vanish and a double one shrink to one; read as a
  // URL, the part from # on would be split off.
  for (const QString& name : {QString("Tom & Jerry"), QString("&first"), QString("a&&b #1")}) {
    const QString folder = Folder(name);
    EXPECT_TRUE(Run([&](QFileDialog& dialog) { Choose(dialog, folder); })) << name.toStdString();
    EXPECT_EQ(FBrowser->Directory(), folder.toStdString());
  }
}

TEST_F(JvBrowseFolder, ConfirmingAFileIsNoFolderChoice) {
  const QString folder = Folder("kept");
  ASSERT_TRUE(Run([&](QFileDialog& dialog) { Choose(dialog, folder); }));
  QFile file(QString::fromStdString(FTemp / "plain.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_FALSE(Run([&](QFileDialog& dialog) {
    // Qt's browser refuses the file itself and stays open; the user gives up.
    Choose(dialog, file.fileName());
    // Rejecting a dialog that had already accepted the file would turn its result into a cancel
    // and hide the mistake.
    if (dialog.isVisible()) dialog.reject();
  }));
  EXPECT_EQ(FBrowser->Directory(), folder.toStdString());
}

}  // namespace
