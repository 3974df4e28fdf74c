// The wizard's photo list: "Add Photos..." through the real picture dialog,
// "Delete Selected Photos...", and the preview of the focus entry with its
// scratch copies in the program folder, by mouse and keyboard.
#include <sys/stat.h>
#include <QLineEdit>
#include <QListView>
#include <cstdio>

#include "base/Paths.h"
#include "tests/dialogs/ModalDriver.h"
#include "tests/graphics/PictureFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/WizardFixture.h"
#include "toolkit/Application.h"
#include "toolkit/graphics/FileFormatsList.h"

namespace {

// Only left and right swap, so quarters that read RGBW at the corners of a JPEG preview read GRWB
// for a bitmap, and the letters tell which of the two is on show.
QImage Mirrored(const QImage& image) { return image.mirrored(true, false); }

class Unit2PhotoList : public TWizardTest {
protected:
  void SetUp() override {
    TWizardTest::SetUp();
    ProgramFolder = ExtractFilePath(Application->ExeName());
    // The tests share one program folder, so copies left by an earlier test would upset the checks
    // that no scratch file was written.
    for (const char* scratch : {"temp.jpg", "temp.bmp", "temp.GIF"}) std::remove((ProgramFolder + scratch).c_str());
    Jpeg = Write("photo.Jpeg", JpegBytes(QuartersImage(40, 40)));
    Bitmap = Write("bitmap.bmp", BmpBytes(Mirrored(QuartersImage(40, 40))));
    Gif = Write("anim.gif", GifBytes(4, 4, {Frame(2), Frame(1)}));
    OpenWizard();
    TurnTo(1);
  }

  // One colour index for each pixel of a 4 x 4 frame, hence the 16. Frame(2) comes first in
  // anim.gif and gives GGGG in the preview; another colour would mean the second frame was drawn.
  static TGifFrame Frame(std::uint8_t colour) { return {0, 0, 4, 4, false, std::vector<std::uint8_t>(16, colour)}; }
  std::string Write(const std::string& name, const QByteArray& bytes) {
    return Pictures.Write(name, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }
  std::string Scratch(const std::string& name) const { return TTempFolder::Read(ProgramFolder + name); }
  static std::string Bytes(const std::string& path) { return TTempFolder::Read(path); }

  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < Form2->ListBox1->Items().Count(); ++i) entries.push_back(Form2->ListBox1->Items()[i]);
    return entries;
  }
  void List(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) Form2->ListBox1->Items().Add(path);
  }
  // A click on the entry, with modifiers, where a user would click.
  void ClickEntry(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    auto* view = dynamic_cast<QListView*>(Form2->ListBox1->Widget());
    ASSERT_NE(view, nullptr);
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list view itself.
    const QRect place = view->visualRect(view->model()->index(row, 0));
    ClickAt(view->viewport(), place.center(), modifiers);
    Settle();
  }
  // The preview as painted: the whole 225 x 153 box.
  QImage Preview() {
    Form2->Image2->Repaint();
    return *Form2->Image2->PaintedImage();
  }
  // The colours at the four corners of the preview, as letters: a picture
  // stretched over the whole box shows its four quarters there.
  std::string PreviewCorners() {
    const QImage preview = Preview();
    // The size is checked before any pixel is read. A wrong one comes back as text, such as "size
    // 40x40", which equals no expected letters, so the failing check shows it.
    if (preview.size() != QSize(225, 153))
      return "size " + std::to_string(preview.width()) + "x" + std::to_string(preview.height());
    std::string names;
    // Each point lies three pixels in from the edges: 224 - 3 = 221 across and 152 - 3 = 149 down.
    // The order top left, top right, bottom left, bottom right fixes the order of the letters.
    for (QPoint p : {QPoint(3, 3), QPoint(221, 3), QPoint(3, 149), QPoint(221, 149)})
      names += ColourName(preview.pixel(p));
    return names;
  }
  // Runs "Add Photos..." with the real dialog; the step chooses.
  void AddPhotos(const std::function<void(QFileDialog&)>& step) {
    // The step is handed over before the click that opens the dialog. ActionRan() then catches a
    // dialog that did not appear, which a test expecting no change would otherwise let through.
    Driver.WhenShown(step);
    Click(Form2->Button2);
    Settle();
    ASSERT_TRUE(Driver.ActionRan());
    ASSERT_FALSE(Driver.LeftOpen());
  }
  static void Choose(QFileDialog& dialog, const std::vector<std::string>& paths) {
    QString typed;
    // The quotes let Qt's dialog read several names from one line: two paths become "/x/a.jpg"
    // "/x/b.gif", with the last blank trimmed off. The line edit is found by the object name Qt
    // gives it.
    for (const std::string& path : paths) typed += "\"" + QString::fromStdString(path) + "\" ";
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed.trimmed());
    Accept(dialog);
  }

  TTempFolder Pictures;
  TModalDriver Driver;
  std::string ProgramFolder, Jpeg, Bitmap, Gif;
};

TEST_F(Unit2PhotoList, TheLayoutSetsUpThePictureDialog) {
  const TOpenPictureDialog& dialog = *Form2->OpenPictureDialog1;
  EXPECT_EQ(dialog.Filter(),
            "All (*.jpg;*.jpeg;*.bmp; *.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif|JPEG Image File (*.jpg)|*.jpg|"
            "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|GIF Image (*.GIF)|*.gif");
  EXPECT_EQ(dialog.Options(), (TOpenOptions{ofHideReadOnly, ofAllowMultiSelect, ofFileMustExist, ofEnableSizing}));
  EXPECT_EQ(Form2->JvBrowseFolder1->Position(), fpScreenCenter);
  EXPECT_EQ(Form2->JvBrowseFolder1->RootDirectory(), fdRootFolder);
  EXPECT_EQ(Form2->JvBrowseFolder1->Directory(), "");
}

TEST_F(Unit2PhotoList, AddingOneFileAppendsItsPathAndCopiesItToTempJpg) {
  List({"/earlier/entry.jpg"});
  bool modalToTheWizard = false;
  AddPhotos([&](QFileDialog& dialog) {
    modalToTheWizard = dialog.isModal() && dialog.parentWidget() && dialog.parentWidget()->window() == Form2->Widget();
    Choose(dialog, {Bitmap});
  });
  EXPECT_TRUE(modalToTheWizard);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"/earlier/entry.jpg", Bitmap}));
  // The bytes go over unconverted, whatever their format: here temp.jpg ends up holding a bitmap.
  EXPECT_EQ(Scratch("temp.jpg"), Bytes(Bitmap));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Unit2PhotoList, AddingSeveralAppendsThemInTheDialogsOrderAndCopiesTheFirst) {
  AddPhotos([&](QFileDialog& dialog) { Choose(dialog, {Gif, Jpeg, Bitmap}); });
  EXPECT_EQ(Entries(), (std::vector<std::string>{Gif, Jpeg, Bitmap}));
  EXPECT_EQ(Scratch("temp.jpg"), Bytes(Gif));
  // The same file again gives a second, equal entry.
  AddPhotos([&](QFileDialog& dialog) { Choose(dialog, {Jpeg}); });
  EXPECT_EQ(Entries(), (std::vector<std::string>{Gif, Jpeg, Bitmap, Jpeg}));
  EXPECT_EQ(Scratch("temp.jpg"), Bytes(Jpeg));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Unit2PhotoList, CancelChangesNothing) {
  List({Jpeg});
  ClickEntry(0);
  const QImage preview = Preview();
  Pictures.Write("sentinel", "old");
  // The click on the entry has already written Jpeg's bytes to temp.jpg, so they are overwritten
  // with a text no picture has. If Cancel still copied something, "old" would be gone.
  std::filesystem::copy_file(Pictures / "sentinel", ProgramFolder + "temp.jpg",
                             std::filesystem::copy_options::overwrite_existing);
  AddPhotos([&](QFileDialog& dialog) {
    dialog.selectFile(QString::fromStdString(Bitmap));
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(Entries(), std::vector<std::string>{Jpeg});
  EXPECT_EQ(Scratch("temp.jpg"), "old");
  EXPECT_EQ(Preview(), preview);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Unit2PhotoList, DeleteRemovesTheSelectedEntriesAndKeepsThePreview) {
  // Only Jpeg has to exist. The entry /d.png is clicked too, but a PNG is not copied for the
  // preview, so the missing file raises no error and the JPEG stays on show.
  List({"/a.png", Jpeg, "/c.png", "/d.png"});
  ClickEntry(1);
  ClickEntry(3, Qt::ControlModifier);
  const std::string shown = PreviewCorners();
  ASSERT_EQ(shown, "RGBW");
  Click(Form2->Button3);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"/a.png", "/c.png"}));
  EXPECT_EQ(PreviewCorners(), shown);
  // Nothing selected now: nothing is removed.
  Click(Form2->Button3);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"/a.png", "/c.png"}));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Unit2PhotoList, ThePreviewGoesByTheUpperCasedExtensionThroughItsScratchCopy) {
  const std::string doubled = Write("shot.jpg.bmp", BmpBytes(Mirrored(QuartersImage(40, 40))));
  Pictures.MakeFolder("album.v2");
  const std::string dotInFolder = Write("album.v2/photo", JpegBytes(QuartersImage(40, 40)));
  const std::string png = Write("shot.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
  List({Jpeg, Bitmap, Gif, png, doubled, dotInFolder});

  struct TCase {
    const char* What;
    int Row;
    std::string Corners;      // the preview afterwards
    std::string ScratchName;  // the copy written, "" for none
  };
  // The order matters: where nothing is drawn, the expected corners are those left by the case
  // before, GGGG for the PNG and RGBW for the last one. That last file is a JPEG with the same
  // quarters, so the absent scratch copy is what shows it was passed over.
  const TCase cases[] = {
      {".Jpeg in mixed case", 0, "RGBW", "temp.jpg"},
      {"a bitmap", 1, "GRWB", "temp.bmp"},
      {"a GIF: its first image only", 2, "GGGG", "temp.GIF"},
      {"PNG: no decoder here, the preview stays", 3, "GGGG", ""},
      {"the last extension counts", 4, "GRWB", "temp.bmp"},
      {"the JPEG again", 0, "RGBW", "temp.jpg"},
      {"no extension: the dot is in the folder's name", 5, "RGBW", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    for (const char* scratch : {"temp.jpg", "temp.bmp", "temp.GIF"}) std::remove((ProgramFolder + scratch).c_str());
    ClickEntry(c.Row);
    EXPECT_EQ(PreviewCorners(), c.Corners);
    // All three names were cleared before the click and all are checked after it, so a copy under
    // a wrong name fails just as a missing one does. An empty ScratchName equals none of them and
    // so demands that nothing was written.
    for (const char* scratch : {"temp.jpg", "temp.bmp", "temp.GIF"}) {
      const bool written = TTempFolder::Exists(ProgramFolder + scratch);
      EXPECT_EQ(written, c.ScratchName == scratch) << scratch;
      if (written) {
        EXPECT_EQ(Scratch(scratch), Bytes(Form2->ListBox1->Items()[c.Row]));
      }
    }
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Unit2PhotoList, EachJpegPreviewAddsTwoJpgRecordsThatChangeNoLookup) {
  List({Jpeg, Bitmap});
  const auto& records = TFileFormatsList::Global().Records();
  const std::size_t before = records.size();
  ClickEntry(0);
  ASSERT_EQ(records.size(), before + 2);
  EXPECT_EQ(records[before].Extension, "jpg");
  EXPECT_EQ(records[before].Description, "JPEG IMage");
  EXPECT_EQ(records[before + 1].Extension, "jpg");
  EXPECT_EQ(records[before + 1].Description, "JPEG IMAGE");
  // The new records carry the same extension, yet the lookup, which takes "JPG" for "jpg", still
  // gives the JPEG class.
  EXPECT_EQ(TFileFormatsList::Global().FindClassName("JPG"), "TJPEGImage");
  ClickEntry(1);
  EXPECT_EQ(records.size(), before + 2);
}

TEST_F(Unit2PhotoList, DamagedPicturesReportTheirErrorAndKeepThePreview) {
  const QByteArray jpeg = JpegBytes(QuartersImage(40, 40));
  const QByteArray gif = GifBytes(4, 4, {Frame(1)});
  const QByteArray bmp = BmpBytes(QuartersImage(40, 40));
  struct TCase {
    std::string Name;
    QByteArray Bytes;
    std::string MessageStart;
  };
  // Flipping bit 0 of byte 0 turns the "B" (0x42) that opens a bitmap into "C" (0x43). Messages
  // are compared by their start only, which leaves the number after "JPEG error #" open.
  const TCase cases[] = {
      {"cut.jpg", Truncated(jpeg, 0.2), "JPEG error #"},
      {"flipped.jpg", FlipBit(jpeg, 1, 0), "JPEG error #"},  // SOI becomes EOI
      {"empty.jpg", QByteArray(), "JPEG error #"},
      {"cut.gif", Truncated(gif, 0.5), "GIF image is not valid"},
      {"text.gif", QByteArray("GIF? no"), "Unknown GIF version"},
      {"empty.gif", QByteArray(), "Unknown GIF version"},
      {"cut.bmp", Truncated(bmp, 0.01), "Bitmap image is not valid"},
      {"flipped.bmp", FlipBit(bmp, 0, 0), "Bitmap image is not valid"},
      {"empty.bmp", QByteArray(), "Bitmap image is not valid"},
  };
  List({Bitmap});
  for (const TCase& c : cases) List({Write(c.Name, c.Bytes)});
  ClickEntry(0);
  ASSERT_EQ(PreviewCorners(), "GRWB");
  // Row 0 holds the good bitmap, so row n shows cases[n - 1] and the nine cases fill rows 1 to 9.
  // The errors are cleared for each row, so exactly one must come from each click.
  for (int row = 1; row <= static_cast<int>(std::size(cases)); ++row) {
    const TCase& c = cases[row - 1];
    Errors.clear();
    ClickEntry(row);
    EXPECT_EQ(Errors.size(), 1u) << c.Name;
    if (Errors.size() != 1) continue;
    EXPECT_EQ(Errors[0].substr(0, c.MessageStart.size()), c.MessageStart) << c.Name << ": " << Errors[0];
    EXPECT_EQ(PreviewCorners(), "GRWB") << c.Name;
  }
}

TEST_F(Unit2PhotoList, AMissingFileFailsAtTheCopyAndTheScratchFileKeepsItsBytes) {
  const std::string gone = Pictures / "gone.jpg";
  List({Jpeg, gone});
  ClickEntry(0);
  ClickEntry(1);
  // The one error names the source. It has to be opened before the scratch file is created, or the
  // failed copy would have emptied the temp.jpg left by the first click.
  EXPECT_EQ(Errors, std::vector<std::string>{"Cannot open file " + gone});
  EXPECT_EQ(Scratch("temp.jpg"), Bytes(Jpeg));
  EXPECT_EQ(PreviewCorners(), "RGBW");
}

TEST_F(Unit2PhotoList, AReadOnlyScratchFileStopsThePreviewButNotTheAdding) {
  List({Jpeg, Bitmap});
  ClickEntry(1);
  Pictures.Write("sentinel", "locked");
  std::filesystem::copy_file(Pictures / "sentinel", ProgramFolder + "temp.jpg",
                             std::filesystem::copy_options::overwrite_existing);
  chmod((ProgramFolder + "temp.jpg").c_str(), 0444);
  ClickEntry(0);
  AddPhotos([&](QFileDialog& dialog) { Choose(dialog, {Gif}); });
  chmod((ProgramFolder + "temp.jpg").c_str(), 0644);
  const std::string refused = "Cannot create file " + ProgramFolder + "temp.jpg";
  // One refusal comes from the preview and one from the copy made after adding. Gif is listed all
  // the same, so a failed copy does not take the new entry back.
  EXPECT_EQ(Errors, (std::vector<std::string>{refused, refused}));
  EXPECT_EQ(Scratch("temp.jpg"), "locked");
  EXPECT_EQ(PreviewCorners(), "GRWB");
  EXPECT_EQ(Entries(), (std::vector<std::string>{Jpeg, Bitmap, Gif}));
}

TEST_F(Unit2PhotoList, ArrowKeysMoveThePreview) {
  List({Jpeg, Bitmap, Gif});
  ClickEntry(0);
  ASSERT_EQ(PreviewCorners(), "RGBW");
  // Traced from row 0: Down to 1, Down to 2, Up to 1, Home to 0, End to 2. Each step ends on a
  // different picture from the one before, so a key without effect is noticed.
  const std::pair<Qt::Key, std::string> steps[] = {{Qt::Key_Down, "GRWB"},
                                                   {Qt::Key_Down, "GGGG"},
                                                   {Qt::Key_Up, "GRWB"},
                                                   {Qt::Key_Home, "RGBW"},
                                                   {Qt::Key_End, "GGGG"}};
  for (const auto& [key, corners] : steps) {
    Key(key);
    Settle();
    EXPECT_EQ(PreviewCorners(), corners);
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Unit2PhotoList, CtrlClickOnASelectedEntryDeselectsAndStillPreviewsIt) {
  List({Jpeg, Bitmap});
  ClickEntry(0);
  ClickEntry(1, Qt::ControlModifier);
  ASSERT_TRUE(Form2->ListBox1->Selected(0));
  ASSERT_EQ(PreviewCorners(), "GRWB");
  // This click takes entry 0 out of the selection but makes it the focus entry, and the preview
  // follows ItemIndex, not the selection. As entry 1 was on show, the change can be seen.
  ClickEntry(0, Qt::ControlModifier);
  EXPECT_FALSE(Form2->ListBox1->Selected(0));
  EXPECT_EQ(Form2->ListBox1->ItemIndex(), 0);
  EXPECT_EQ(PreviewCorners(), "RGBW");
}

TEST_F(Unit2PhotoList, TypingTheStartOfAPathSelectsThatEntryAloneAndPreviewsIt) {
  const std::string other = Pictures.MakeFolder("zebra") + "/stripes.bmp";
  Pictures.Write("zebra/stripes.bmp", Bytes(Bitmap));
  List({Jpeg, other});
  ClickEntry(0);
  ASSERT_EQ(PreviewCorners(), "RGBW");
  // Both entries begin with the folder's path, so the last letter decides: photo.Jpeg has a p
  // there and zebra a z. The capital Z shows that the match ignores case.
  Type(QString::fromStdString(Pictures.Path() + "/Z"));
  Settle();
  EXPECT_TRUE(Form2->ListBox1->Selected(1));
  EXPECT_FALSE(Form2->ListBox1->Selected(0));
  EXPECT_EQ(Form2->ListBox1->ItemIndex(), 1);
  EXPECT_EQ(PreviewCorners(), "GRWB");
}

TEST_F(Unit2PhotoList, ClickingIntoAnEmptyListDoesNothing) {
  auto* view = dynamic_cast<QListView*>(Form2->ListBox1->Widget());
  ASSERT_NE(view, nullptr);
  ClickAt(view->viewport(), QPoint(20, 20));
  Settle();
  EXPECT_TRUE(Errors.empty());
  // SetUp removed temp.jpg, so its absence together with the null graphic shows that the click
  // started neither a copy nor a preview.
  EXPECT_FALSE(TTempFolder::Exists(ProgramFolder + "temp.jpg"));
  EXPECT_EQ(Form2->Image2->Picture().Graphic(), nullptr);
}

}  // namespace
