// TExtraGraphic: pictures read through the outside library.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/ExtraGraphic.h"
#include "toolkit/graphics/NViewLibrary.h"

namespace {

// The active library is shared by the whole process, so the fixture remembers the one found at the
// start and puts it back afterwards, keeping tests independent of their order.
class ExtraGraphicTest : public testing::Test {
protected:
  void SetUp() override {
    Library = TNViewLibrary::Open(NVIEWLIB_STUB_FULL);
    ASSERT_NE(Library, nullptr);
    Previous = TNViewLibrary::Active();
    TNViewLibrary::SetActive(Library);
  }
  void TearDown() override { TNViewLibrary::SetActive(Previous); }

  TNViewLibrary* Library = nullptr;
  TNViewLibrary* Previous = nullptr;
  TFixtureFolder Folder;
};

// Builds a binary PPM: a text header with the size and the maximum level 255, then three bytes a
// pixel. The tests store it under .tga and .pcx names, so a successful read depends on the
// content.
QByteArray Ppm(int width, int height, QRgb colour) {
  QByteArray bytes = QByteArray("P6\n") + QByteArray::number(width) + " " + QByteArray::number(height) + "\n255\n";
  for (int i = 0; i < width * height; ++i) {
    bytes += static_cast<char>(qRed(colour));
    bytes += static_cast<char>(qGreen(colour));
    bytes += static_cast<char>(qBlue(colour));
  }
  return bytes;
}

// Catching the base exception lets tests compare the message whatever class was thrown; the fixed
// text marks a load that succeeded.
std::string MessageOf(TExtraGraphic& graphic, const std::string& path) {
  try {
    graphic.LoadFromFile(path);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no error)";
}

}  // namespace

TEST_F(ExtraGraphicTest, ReadsTheLibrarysBitmap) {
  TExtraGraphic graphic;
  graphic.LoadFromFile(Folder.Write("picture.tga", Ppm(3, 2, qRgb(0, 0, 255))));
  EXPECT_EQ(graphic.Width(), 3);
  EXPECT_EQ(graphic.Height(), 2);
  EXPECT_EQ(graphic.Image().pixel(2, 1), qRgb(0, 0, 255));
}

TEST_F(ExtraGraphicTest, NoBitmapFromTheLibraryIsAnError) {
  TExtraGraphic graphic;
  // Loads a red pixel first, so the last check can show that neither failed load replaced it.
  graphic.LoadFromFile(Folder.Write("good.pcx", Ppm(1, 1, qRgb(255, 0, 0))));
  const std::string bad = Folder.Write("bad.pcx", "PCX?");
  EXPECT_EQ(MessageOf(graphic, bad), "The picture library cannot read " + bad);
  const std::string missing = Folder.Path("missing.pcx");
  EXPECT_EQ(MessageOf(graphic, missing), "Cannot open file " + missing);
  EXPECT_EQ(graphic.Image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(ExtraGraphicTest, WithoutTheLibraryNothingIsRead) {
  // TearDown restores the earlier library, so this change does not reach the next test.
  TNViewLibrary::SetActive(nullptr);
  TExtraGraphic graphic;
  const std::string path = Folder.Write("picture.tga", Ppm(1, 1, qRgb(0, 0, 0)));
  EXPECT_EQ(MessageOf(graphic, path), "The picture library cannot read " + path);
}
