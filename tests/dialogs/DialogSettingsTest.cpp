// Neither dialog reads or writes a settings file. Qt's file dialog reads its
// history, last folder, view mode and side bar from QtProject.conf in the
// user's configuration folder when it is made and writes them back when it
// goes, Cancel included; this test program, as every one with Qt, runs with a
// fresh home of its own (tests/support/QtTestMain.cpp).
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <map>
#include <string>

#include "tests/dialogs/ModalDriver.h"
#include "tests/support/TempFolder.h"
#include "toolkit/dialogs/JvBrowseFolder.h"
#include "toolkit/dialogs/OpenPictureDialog.h"

namespace {

// How a dialog looked when it opened.
struct TLook {
  QFileDialog::ViewMode Mode = QFileDialog::Detail;
  QList<QUrl> Places;
  QStringList History;
};

class DialogSettings : public testing::Test {
protected:
  DialogSettings()
      : FOwner(nullptr), FPictures(new TOpenPictureDialog(&FOwner)), FFolders(new TJvBrowseFolder(&FOwner)) {
    FPictures->SetInitialDir(FStart.Path());
  }
  static QString ConfigFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
  static QString SettingsFile() { return ConfigFolder() + QStringLiteral("/QtProject.conf"); }

  // Every file below the configuration folder, with its bytes.
  static std::map<std::string, std::string> ConfigFiles() {
    std::map<std::string, std::string> files;
    QDirIterator it(ConfigFolder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      files[file.fileName().toStdString()] =
          file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "unreadable";
    }
    return files;
  }

  // What another Qt program (or an earlier run) leaves for the dialogs: the
  // list view instead of the details, a place of its own in the side bar,
  // a history.
  void PlantSettings() const {
    QDir().mkpath(ConfigFolder());
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QString place = QUrl::fromLocalFile(QString::fromStdString(FPlanted.Path())).toString();
    file.write(
        QStringLiteral("[FileDialog]\nhistory=%1\nlastVisited=%1\nshortcuts=%1\nviewMode=List\n").arg(place).toUtf8());
  }

  TLook OpenAndCancel(const std::function<bool()>& execute) {
    TLook look;
    FDriver.WhenShown([&](QFileDialog& dialog) {
      look = {dialog.viewMode(), dialog.sidebarUrls(), dialog.history()};
      dialog.reject();
    });
    EXPECT_FALSE(execute());
    EXPECT_TRUE(FDriver.ActionRan());
    return look;
  }
  TLook OpenAndCancelPictures() {
    return OpenAndCancel([this] { return FPictures->Execute(); });
  }
  TLook OpenAndCancelFolders() {
    return OpenAndCancel([this] { return FFolders->Execute(); });
  }

  void ExpectNothingPlanted(const TLook& look) const {
    const QString planted = QDir::cleanPath(QString::fromStdString(FPlanted.Path()));
    EXPECT_EQ(look.Mode, QFileDialog::Detail);
    EXPECT_FALSE(look.Places.contains(QUrl::fromLocalFile(planted)));
    EXPECT_FALSE(look.History.contains(planted));
  }

  TTempFolder FStart;
  TTempFolder FPlanted;
  TComponent FOwner;
  TOpenPictureDialog* FPictures;
  TJvBrowseFolder* FFolders;
  TModalDriver FDriver;
};

TEST_F(DialogSettings, NeitherDialogWritesASettingsFile) {
  QFile::remove(SettingsFile());
  const std::map<std::string, std::string> before = ConfigFiles();
  OpenAndCancelPictures();
  OpenAndCancelFolders();
  EXPECT_EQ(ConfigFiles(), before);
  EXPECT_FALSE(QFile::exists(SettingsFile()));
}

TEST_F(DialogSettings, NeitherDialogReadsTheSettingsOfOtherQtPrograms) {
  PlantSettings();
  const std::map<std::string, std::string> before = ConfigFiles();
  ExpectNothingPlanted(OpenAndCancelPictures());
  ExpectNothingPlanted(OpenAndCancelFolders());
  EXPECT_EQ(ConfigFiles(), before);
  QFile::remove(SettingsFile());
}

}  // namespace
