/*
 * Runs the picture dialog against real files on disk. Each test arms the driver with the steps to
 * take while the dialog is open, then calls Execute, which blocks until those steps close it.
 * Values the steps capture by reference are therefore ready only after Execute returns, and the
 * checks on them, on FileName and on Files come last. Tests that touch rows wait for the listing
 * first, because the dialog's model fills it in the background.
 */
#include "toolkit/dialogs/OpenPictureDialog.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "tests/dialogs/ModalDriver.h"
#include "tests/graphics/PictureFixtures.h"
#include "toolkit/dialogs/PicturePreviewPane.h"

namespace {

// Descriptions and pattern lists alternate between the bars, five pairs in all. The description is
// only text: the first one does not mention PNG, but its patterns include *.png, so shot.png is
// listed under it while notes.txt is not.
const char* const WizardFilter =
    "All (*.jpg;*.jpeg;*.bmp; *.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|GIF Image (*.GIF)|*.gif";

std::vector<std::string> Lines(const TStrings& strings) {
  std::vector<std::string> lines;
  for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings[i]);
  return lines;
}

// What the first filter ("All") lists of the folder below.
const QStringList AllListed = {"UPPER.JPG",  "bitmap.BMP", "damaged.jpg", "frames.gif",
                               "mixed.Jpeg", "red.jpg",    "shot.png",    "sub"};

QComboBox* FileTypes(QFileDialog& dialog) { return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }

// The wizard's picture dialog over a folder of pictures in several letter
// cases, a PNG, a damaged JPEG, a text file and a subfolder.
class OpenPictureDialog : public testing::Test {
protected:
  OpenPictureDialog() : FOwner(nullptr), FDialog(new TOpenPictureDialog(&FOwner)) {
    FFolder.Write("red.jpg", JpegBytes(QuartersImage(64, 48)));
    FFolder.Write("UPPER.JPG", JpegBytes(QuartersImage(32, 32)));
    FFolder.Write("mixed.Jpeg", JpegBytes(QuartersImage(32, 32)));
    FFolder.Write("bitmap.BMP", BmpBytes(QuartersImage(40, 30)));
    // The 64 equal values are one for each pixel of the 8 x 8 frame, so all four quarters look
    // alike; the preview test counts on that when it expects "RRRR".
    FFolder.Write("frames.gif", GifBytes(8, 8, {TGifFrame{0, 0, 8, 8, false, std::vector<std::uint8_t>(64, 1)}}));
    // Just the eight signature bytes with no image data behind them: the name passes the first
    // filter, yet there is nothing to preview.
    FFolder.Write("shot.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
    FFolder.Write("damaged.jpg", QByteArray("no picture"));
    FFolder.Write("notes.txt", QByteArray("text"));
    QDir().mkpath(Q(FFolder.Path("sub")));
    FDialog->SetFilter(WizardFilter);
    FDialog->SetOptions({ofHideReadOnly, ofAllowMultiSelect, ofFileMustExist, ofEnableSizing});
    FDialog->SetInitialDir(FFolder.Path(""));
  }
  static QString Q(const std::string& text) { return QString::fromStdString(text); }
  // Cleaned so that it compares equal to the paths the dialog reports; an empty name gives the
  // folder itself without a trailing slash.
  std::string PathOf(const std::string& name) const { return QDir::cleanPath(Q(FFolder.Path(name))).toStdString(); }

  TFixtureFolder FFolder;
  // Must stay declared before FDialog: members are initialised in declaration order, and FDialog
  // is built with this object's address.
  TComponent FOwner;
  TOpenPictureDialog* FDialog;
  TModalDriver FDriver;
};

TEST_F(OpenPictureDialog, ShowsQtsOwnMultiSelectDialogWithTheFiveFilters) {
  QStringList shownFilters;
  bool nonNative = false, modal = false, resizable = false;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QString folder;
  FDriver.WhenShown([&](QFileDialog& dialog) {
    // The lookups of child widgets by name in these tests depend on this, since a native dialog
    // would have no such Qt children.
    nonNative = dialog.testOption(QFileDialog::DontUseNativeDialog);
    modal = dialog.isModal();
    // The size grip alone proves little; a dialog whose minimum and maximum sizes are equal could
    // not be resized.
    resizable = dialog.isSizeGripEnabled() && dialog.minimumSize() != dialog.maximumSize();
    mode = dialog.fileMode();
    folder = dialog.directory().absolutePath();
    QComboBox* combo = FileTypes(dialog);
    for (int i = 0; i < combo->count(); ++i) shownFilters << combo->itemText(i);
    dialog.reject();
  });
  EXPECT_FALSE(FDialog->Execute());
  ASSERT_TRUE(FDriver.ActionRan());
  EXPECT_TRUE(nonNative);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(resizable);
  EXPECT_EQ(mode, QFileDialog::ExistingFiles);
  EXPECT_EQ(folder, QDir::cleanPath(Q(FFolder.Path(""))));
  // Only the descriptions reach the combo box. The pattern lists stay hidden, so the first entry
  // reads without *.png although it matches PNG files.
  EXPECT_EQ(shownFilters, (QStringList{"All (*.jpg;*.jpeg;*.bmp; *.gif)", "JPEG Image File (*.jpg)",
                                       "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)", "GIF Image (*.GIF)"}));
}

TEST_F(OpenPictureDialog, EachFilterListsItsExtensionsInAnyLetterCase) {
  // The lower-case *.jpg also takes UPPER.JPG, but not mixed.Jpeg, whose longer extension belongs
  // to the third filter. A filter looks at names alone, so damaged.jpg is listed, and it does not
  // apply to folders, so "sub" is in each list.
  const std::vector<QStringList> expected = {
      AllListed,
      {"UPPER.JPG", "damaged.jpg", "red.jpg", "sub"},
      {"mixed.Jpeg", "sub"},
      {"bitmap.BMP", "sub"},
      {"frames.gif", "sub"},
  };
  std::vector<QStringList> listed;
  FDriver.WhenShown([&](QFileDialog& dialog) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      dialog.selectNameFilter(dialog.nameFilters()[static_cast<int>(i)]);
      // EXPECT and not ASSERT, so that a failed wait still reaches the reject below and the
      // remaining filters are tried too.
      EXPECT_TRUE(WaitForNames(dialog, expected[i]));
      listed.push_back(ListedNames(dialog));
    }
    dialog.reject();
  });
  FDialog->Execute();
  EXPECT_EQ(listed, expected);
}

TEST_F(OpenPictureDialog, OneChosenFileIsFileNameAndTheOnlyEntryOfFiles) {
  FDriver.WhenShown([&](QFileDialog& dialog) {
    dialog.selectFile(Q(FFolder.Path("bitmap.BMP")));
    Accept(dialog);
  });
  ASSERT_TRUE(FDialog->Execute());
  EXPECT_EQ(FDialog->FileName(), PathOf("bitmap.BMP"));
  EXPECT_EQ(Lines(FDialog->Files()), std::vector<std::string>{PathOf("bitmap.BMP")});
}

TEST_F(OpenPictureDialog, SeveralChosenFilesComeInTheDialogsOrderAsFullPaths) {
  FDriver.WhenShown([&](QFileDialog& dialog) {
    // Several quoted names in the edit line stand for several files in the current folder. They
    // are typed in an order that no sorting by name gives with capitals first, where UPPER.JPG
    // would lead, so the check shows that the typed order survives.
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(R"("frames.gif" "red.jpg" "UPPER.JPG")");
    Accept(dialog);
  });
  ASSERT_TRUE(FDialog->Execute());
  EXPECT_EQ(Lines(FDialog->Files()),
            (std::vector<std::string>{PathOf("frames.gif"), PathOf("red.jpg"), PathOf("UPPER.JPG")}));
  EXPECT_EQ(FDialog->FileName(), PathOf("frames.gif"));
}

TEST_F(OpenPictureDialog, ClickAndCtrlClickInTheListThenOpen) {
  FDriver.WhenShown([&](QFileDialog& dialog) {
    // A failed ASSERT only leaves the lambda, with the dialog still open; the driver rejects it at
    // the deadline and Execute returns.
    ASSERT_TRUE(WaitForNames(dialog, AllListed));
    QAbstractItemView* list = FileView(dialog);
    // The row is found by its text and clicked in the middle of its rectangle. visualRect answers
    // in viewport coordinates, so the click has to go to the viewport and not to the view around
    // it.
    auto click = [&](const QString& name, Qt::KeyboardModifiers modifiers) {
      for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
        if (index.data().toString() == name)
          QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
      }
    };
    // The selection grows from red.jpg to red.jpg and bitmap.BMP, then to three files with
    // mixed.Jpeg, and the last click leaves two.
    click("red.jpg", Qt::NoModifier);
    click("bitmap.BMP", Qt::ControlModifier);
    click("mixed.Jpeg", Qt::ControlModifier);
    click("red.jpg", Qt::ControlModifier);  // deselects it again
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
  });
  ASSERT_TRUE(FDialog->Execute());
  std::vector<std::string> chosen = Lines(FDialog->Files());
  // Sorted because the order of a selection made by clicks is not what is tested here; FileName is
  // compared with the first entry of the unsorted Files.
  std::sort(chosen.begin(), chosen.end());
  EXPECT_EQ(chosen, (std::vector<std::string>{PathOf("bitmap.BMP"), PathOf("mixed.Jpeg")}));
  EXPECT_EQ(FDialog->FileName(), FDialog->Files()[0]);
}

TEST_F(OpenPictureDialog, CancelKeepsTheEarlierChoice) {
  FDriver.WhenShown([&](QFileDialog& dialog) {
    dialog.selectFile(Q(FFolder.Path("red.jpg")));
    Accept(dialog);
  });
  ASSERT_TRUE(FDialog->Execute());
  FDriver.WhenShown([&](QFileDialog& dialog) {
    // A different file is picked before Escape, so a cancelled choice that leaked into the results
    // would show.
    dialog.selectFile(Q(FFolder.Path("frames.gif")));
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(FDialog->Execute());
  EXPECT_TRUE(FDriver.ActionRan());
  // Rejection at the deadline would make Execute return false as well; this proves that Escape
  // closed the dialog.
  EXPECT_FALSE(FDriver.LeftOpen());
  EXPECT_EQ(FDialog->FileName(), PathOf("red.jpg"));
  EXPECT_EQ(Lines(FDialog->Files()), std::vector<std::string>{PathOf("red.jpg")});
}

TEST_F(OpenPictureDialog, WithoutInitialDirItOpensWhereTheLastFileWasChosen) {
  FDriver.WhenShown([&](QFileDialog& dialog) {
    // The path takes a detour through the subfolder. The folder remembered must be the one that
    // holds red.jpg, and neither "sub" nor an uncleaned "sub/..".
    dialog.selectFile(Q(FFolder.Path("sub")) + "/../red.jpg");
    Accept(dialog);
  });
  ASSERT_TRUE(FDialog->Execute());
  FDialog->SetInitialDir("");
  QString folder;
  FDriver.WhenShown([&](QFileDialog& dialog) {
    folder = dialog.directory().absolutePath();
    dialog.reject();
  });
  FDialog->Execute();
  EXPECT_EQ(folder.toStdString(), PathOf(""));
}

TEST_F(OpenPictureDialog, ThePreviewBesideTheListShowsTheHighlightedFile) {
  struct TSeen {
    QString Caption;
    std::string Quarters;
  };
  std::vector<TSeen> seen;
  bool besideTheList = false;
  FDriver.WhenShown([&](QFileDialog& dialog) {
    auto* pane = dialog.findChild<TPicturePreviewPane*>();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(WaitForNames(dialog, AllListed));
    QAbstractItemView* list = FileView(dialog);
    // The two widgets may have different parents, so both edges are mapped to the dialog's
    // coordinates: the pane must start at or beyond the right edge of the list.
    besideTheList = pane->isVisible() &&
                    pane->mapTo(&dialog, QPoint(0, 0)).x() >= list->mapTo(&dialog, QPoint(list->width(), 0)).x();
    // Each entry without a picture follows one that has a picture: shot.png after red.jpg,
    // damaged.jpg after bitmap.BMP, sub after frames.gif. A preview that was not cleared would
    // thus show up as the earlier file's quarters.
    for (const char* name : {"red.jpg", "shot.png", "bitmap.BMP", "damaged.jpg", "frames.gif", "sub"}) {
      EXPECT_TRUE(Highlight(dialog, name)) << name;
      seen.push_back({pane->SizeCaption(), pane->Image().isNull() ? "" : QuarterNames(pane->Image())});
    }
    dialog.reject();
  });
  FDialog->Execute();
  ASSERT_TRUE(FDriver.ActionRan());
  EXPECT_TRUE(besideTheList);
  // ASSERT, because the checks below index up to 5, and the list stays empty if the lambda
  // returned early.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].Caption, "64 x 48");
  EXPECT_EQ(seen[0].Quarters, "RGBW");
  EXPECT_EQ(seen[1].Caption, "");
  EXPECT_EQ(seen[1].Quarters, "");
  EXPECT_EQ(seen[2].Caption, "40 x 30");
  EXPECT_EQ(seen[2].Quarters, "RGBW");
  EXPECT_EQ(seen[3].Quarters, "");
  EXPECT_EQ(seen[4].Caption, "8 x 8");
  EXPECT_EQ(seen[4].Quarters, "RRRR");
  EXPECT_EQ(seen[5].Quarters, "");
}

}  // namespace
