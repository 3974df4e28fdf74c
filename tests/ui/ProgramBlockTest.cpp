// Start-up in order, the loop, and the shutdown by "Exit".
#include <QTimer>
#include "tests/support/CurrentDirectory.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/WizardFixture.h"
#include "toolkit/graphics/GraphicsUnits.h"

TEST_F(TWizardTest, StartUpBuildsBothWindowsFromTheirLayouts) {
  EXPECT_EQ(Application->MainForm(), Form1);
  EXPECT_FALSE(Form1->Visible());
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(Form1->Caption(), "Velumbra");
  EXPECT_EQ(Form2->Caption(), "New Photo Album");
  EXPECT_EQ(Form1->OButton2->Caption(), "New Photo Album");
  EXPECT_EQ(Form2->BitBtn1->Caption(), "Create");
  EXPECT_EQ(Form2->Button5->Caption(), "Please select a folder...");
  // Designed places; the wizard's stored outer size less the design frame.
  EXPECT_EQ(Form1->BoundsRect(), Bounds(270, 133, 234, 148));
  EXPECT_EQ(Form2->BoundsRect(), Bounds(205, 117, 480, 274));
  EXPECT_EQ(Form2->Notebook1->PageCount(), 3);
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 0);
}

// Unit2's registration and the two of FormCreate close the registry, after
// the picture units' own; "jpg" and "JPG" resolve to TJPEGImage.
TEST_F(TWizardTest, StartUpRegistersJpegLast) {
  const std::vector<TFileFormat>& records = TFileFormatsList::Global().Records();
  ASSERT_GE(records.size(), 5u);
  const auto tail = records.end() - 5;
  EXPECT_EQ(tail[0].Extension, "cel");
  EXPECT_EQ(tail[1].Extension, "pic");
  const std::vector<std::pair<std::string, std::string>> jpeg = {
      {"jpg", "JPEG IMage"}, {"jpg", "JPEG IMage"}, {"jpg", "JPEG IMAGE"}};
  for (size_t i = 0; i < jpeg.size(); ++i) {
    EXPECT_EQ(tail[2 + i].Extension, jpeg[i].first);
    EXPECT_EQ(tail[2 + i].Description, jpeg[i].second);
  }
  EXPECT_EQ(TFileFormatsList::Global().FindClassName("JPG"), "TJPEGImage");
}

// The decoder every extension ends up with once the wizard has registered
// "jpg" after the picture units, with the optional library and without: JPEG
// stays with TJPEGImage either way. The library's case runs the wizard's own
// registrations on a registry that the picture units filled with it.
TEST_F(TWizardTest, DecodersAfterStartUp) {
  TFileFormatsList withLibrary;
  RegisterGraphicsUnit(withLibrary);
  RegisterJpegUnit(withLibrary);
  RegisterGifUnit(withLibrary);
  RegisterGraphicExUnit(withLibrary, NVIEWLIB_STUB_FULL);
  const TFileFormatsList started = TFileFormatsList::Global();
  TFileFormatsList::Global() = withLibrary;
  Unit2Initialization();
  Form2->FormCreate(nullptr);
  const TFileFormatsList wizardWithLibrary = TFileFormatsList::Global();
  TFileFormatsList::Global() = started;

  const struct {
    const char* What;
    const char* Extension;
    const char* Without;
    const char* With;
  } cases[] = {
      {"JPEG stays with its own decoder", "jpg", "TJPEGImage", "TJPEGImage"},
      {"in capitals", "JPG", "TJPEGImage", "TJPEGImage"},
      {"the long extension", "Jpeg", "TJPEGImage", "TJPEGImage"},
      {"the library takes GIF over", "gif", "TGIFImage", "TExtraGraphic"},
      {"bitmaps stay", "bmp", "TBitmap", "TBitmap"},
      {"a format only the library reads", "pcx", "", "TExtraGraphic"},
      {"a format nobody reads", "png", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(started.FindClassName(c.Extension), c.Without);
    EXPECT_EQ(wizardWithLibrary.FindClassName(c.Extension), c.With);
  }
}

// The whole program block: the loop shows the main window; "Exit" with the
// wizard open ends it at once, without the wizard's FormClose, destroys both
// windows and writes nothing; the exit code is 0.
TEST(ProgramBlock, ExitWithTheWizardOpenEndsTheProgram) {
  TTempFolder folder;
  const TCurrentDirectory inside(folder.Path());
  int wizardCloses = -1;
  bool mainShown = false;
  QTimer::singleShot(0, [&] {
    mainShown = Form1->Widget() && Form1->Widget()->isVisible();
    wizardCloses = 0;
    Form2->SetOnClose([&](TObject*, TCloseAction&) { ++wizardCloses; });
    TWizardTest::Click(Form1->OButton2);
    QTest::keyClicks(Form2->Edit1->Widget(), "unsaved");
    TWizardTest::Click(Form1->OButton3);
  });
  const int exitCode = RunProgramBlock();
  Form1 = nullptr;
  Form2 = nullptr;
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(mainShown);
  EXPECT_EQ(wizardCloses, 0);
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}
