// TPicture: copies on assignment, loading through the registry, and every
// decoder's answer to damaged files with the previous picture kept.
#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <QDir>
#include <algorithm>
#include <random>

#include "base/Exceptions.h"
#include "tests/graphics/PictureFixtures.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GraphicsUnits.h"
#include "toolkit/graphics/Picture.h"

namespace {

// The registrations the program makes at start-up, once per test run.
void RegisterStartUpFormatsOnce() {
  // The initializer of a function-local static runs on the first call alone, so the four
  // registrations happen once however many tests call this.
  static const bool done = [] {
    RegisterGraphicsUnit();
    RegisterJpegUnit();
    RegisterGifUnit();
    RegisterGraphicExUnit();
    return true;
  }();
  (void)done;
}

// googletest builds a new fixture for each test, so the picture starts empty, Changes starts at 0
// and no test sees another's files. Changes counts the picture's OnChange calls, which lets a test
// check that a failed load stayed silent.
class PictureTest : public testing::Test {
protected:
  void SetUp() override {
    RegisterStartUpFormatsOnce();
    Picture.SetOnChange([this] { ++Changes; });
  }
  TFixtureFolder Folder;
  TPicture Picture;
  int Changes = 0;
};

// Turns the outcome of an action into text, so one comparison checks both that an error came and
// what it said. An action that succeeds gives "(no error)", which then shows up as a mismatch. An
// exception not derived from Exception passes through and fails the test.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no error)";
}

// The code is libjpeg's own message number. Tests pass the names from jerror.h, so the expected
// text follows the library they are built with.
std::string JpegError(int code) { return "JPEG error #" + std::to_string(code); }

}  // namespace

TEST_F(PictureTest, AssigningAGraphicStoresACopyOfTheSameClass) {
  auto source = std::make_unique<TBitmap>(QuartersImage(8, 6));
  Picture.SetGraphic(source.get());
  ASSERT_NE(Picture.Graphic(), nullptr);
  EXPECT_NE(Picture.Graphic(), source.get());
  EXPECT_EQ(Picture.Graphic()->ClassName(), "TBitmap");
  EXPECT_EQ(Changes, 1);

  // Shrinking the source to 2 x 2 and then destroying it shows that the picture shares nothing
  // with it: the size stays 8 x 6 and the quarters keep their colours.
  source->SetImage(QImage(2, 2, QImage::Format_RGB32));
  source.reset();
  EXPECT_EQ(Picture.Width(), 8);
  EXPECT_EQ(Picture.Height(), 6);
  EXPECT_EQ(QuarterNames(Picture.Graphic()->ImageForSize(8, 6)), "RGBW");
}

// Clearing counts as a change too, hence 2: one for the bitmap and one for nullptr.
TEST_F(PictureTest, AssigningNothingClearsThePicture) {
  TBitmap bitmap(QuartersImage(4, 4));
  Picture.SetGraphic(&bitmap);
  Picture.SetGraphic(nullptr);
  EXPECT_EQ(Picture.Graphic(), nullptr);
  EXPECT_EQ(Picture.Width(), 0);
  EXPECT_EQ(Changes, 2);
}

// The argument here is the very object the picture holds, so it has to be copied, or recognised,
// before the old graphic is released.
TEST_F(PictureTest, AssigningItsOwnGraphicKeepsThePicture) {
  TBitmap bitmap(QuartersImage(4, 4));
  Picture.SetGraphic(&bitmap);
  Picture.SetGraphic(Picture.Graphic());
  EXPECT_EQ(QuarterNames(Picture.Graphic()->ImageForSize(4, 4)), "RGBW");
}

TEST_F(PictureTest, LoadsThroughTheClassRegisteredForTheExtensionInAnyCase) {
  const std::string path = Folder.Write("Quarters.BmP", BmpBytes(QuartersImage(10, 8)));
  Picture.LoadFromFile(path);
  ASSERT_NE(Picture.Graphic(), nullptr);
  EXPECT_EQ(Picture.Graphic()->ClassName(), "TBitmap");
  EXPECT_EQ(QuarterNames(Picture.Graphic()->ImageForSize(10, 8)), "RGBW");
  EXPECT_EQ(Changes, 1);
}

// None of these files exists, so the message also shows that the extension is judged before the
// file is opened. In "folder.jpg/photo" the dot belongs to the folder, so the file has no
// extension and the name in brackets is just the dot, as it is for "trailing.".
TEST_F(PictureTest, AnUnknownExtensionIsNamedLowerCased) {
  struct TCase {
    const char* Name;
    const char* Message;
  };
  const TCase cases[] = {
      {"photo.PNG", "Unknown picture file extension (.png)"},
      {"photo.jpe", "Unknown picture file extension (.jpe)"},
      {"folder.jpg/photo", "Unknown picture file extension (.)"},
      {"trailing.", "Unknown picture file extension (.)"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MessageOf([&] { Picture.LoadFromFile(Folder.Path(c.Name)); }), c.Message) << c.Name;
  EXPECT_EQ(Changes, 0);
}

TEST_F(PictureTest, AMissingFileIsReportedWithItsPath) {
  const std::string path = Folder.Path("missing.jpg");
  EXPECT_EQ(MessageOf([&] { Picture.LoadFromFile(path); }), "Cannot open file " + path);
}

// Opening a pipe for reading normally blocks until a writer comes, so a decoder that simply opened
// the path could hang the test here. The names carry registered extensions so that they get past
// the extension check and reach the opening.
TEST_F(PictureTest, NamedPipesAndFoldersAreNotOpened) {
  for (const char* name : {"pipe.bmp", "pipe.jpg", "pipe.gif"}) {
    const std::string path = Folder.Path(name);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(MessageOf([&] { Picture.LoadFromFile(path); }), "Cannot open file " + path);
  }
  const std::string folder = Folder.Path("folder.jpg");
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
  EXPECT_EQ(MessageOf([&] { Picture.LoadFromFile(folder); }), "Cannot open file " + folder);
}

// One row of the damage table. Name is also the file name written, so its extension picks the
// decoder. Bytes is a function, so the file is built when its test runs, and Message must match in
// full.
struct TDamagedCase {
  const char* Name;
  std::function<QByteArray()> Bytes;
  std::string Message;
};

// googletest prints a parameter through this operator, so a failure shows the case's name. It must
// stay in the type's own namespace to be found.
std::ostream& operator<<(std::ostream& out, const TDamagedCase& c) { return out << c.Name; }

class PictureDamaged : public PictureTest, public testing::WithParamInterface<TDamagedCase> {};

TEST_P(PictureDamaged, RaisesTheDecodersErrorAndKeepsThePreviousPicture) {
  TBitmap previous(QuartersImage(6, 6));
  Picture.SetGraphic(&previous);
  const TGraphic* before = Picture.Graphic();
  // The assignment above already counted one change; from zero, any count left at the end comes
  // from the failed load.
  Changes = 0;

  const std::string path = Folder.Write(GetParam().Name, GetParam().Bytes());
  EXPECT_EQ(MessageOf([&] { Picture.LoadFromFile(path); }), GetParam().Message);
  // Comparing addresses is stricter than comparing colours: the old graphic must be the same
  // object, not an equal copy put back after the failure.
  EXPECT_EQ(Picture.Graphic(), before);
  EXPECT_EQ(QuarterNames(Picture.Graphic()->ImageForSize(6, 6)), "RGBW");
  EXPECT_EQ(Changes, 0);
}

namespace {

QByteArray SmallBmp() { return BmpBytes(QuartersImage(16, 12)); }
// Busy enough that most of the file is entropy-coded data.
QByteArray SmallJpeg() {
  QImage image(96, 64, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * x + y) % 256, (x ^ y) * 3 % 256));
  return JpegBytes(image);
}
QByteArray SmallGif() {
  TGifFrame frame{0, 0, 8, 8, false, std::vector<std::uint8_t>(64, 1)};
  return GifBytes(8, 8, {frame});
}
QByteArray SmallIcon() { return IconBytes({QuartersImage(16, 16)}); }
// Run-length form gives the flips and cuts row tables and packets to damage, besides the header
// and samples.
QByteArray SmallSgi() { return SgiBytes(QuartersImage(16, 16), 3, true); }
QByteArray SmallCel() { return CelBytes(8, 8, {0xFF000000, 0xFFFF0000}, std::vector<std::uint8_t>(64, 1)); }

// Bytes 18 and 22 hold the width and height, low byte first: A0 86 01 00 is 0x000186A0, or 100000.
// The pixel data still fits 16 x 12, so the expected message needs the size to be checked before
// the data is found too short.
QByteArray HugeBmp() {
  QByteArray bytes = SmallBmp();
  const char size[4] = {'\xA0', '\x86', '\x01', '\0'};  // 100000
  bytes.replace(18, 4, size, 4);
  bytes.replace(22, 4, size, 4);
  return bytes;
}

// Bytes 6 to 9 are the screen's width and height, right after the six-byte signature. The frame
// itself stays 8 x 8, so the screen size alone must be refused.
QByteArray HugeGif() {
  QByteArray bytes = SmallGif();
  bytes[6] = bytes[7] = bytes[8] = bytes[9] = '\xFF';  // 65535 x 65535 screen
  return bytes;
}

const std::string BadBitmap = "Bitmap image is not valid";
const std::string BadIcon = "Icon image is not valid";
const std::string BadGif = "GIF image is not valid";
const std::string BadSgi = "SGI image is not valid";
const std::string BadCel = "Autodesk image is not valid";

}  // namespace

// Each flip hits a chosen header field. In offset.bmp it is the top byte of the pixel data offset,
// which moves the offset by at least 16777216, far past the end; in bits.bmp it is the bits per
// pixel. cut.jpg expects a JWRN_ code, a warning in libjpeg's terms, so a warning ends the load
// just as an error does.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureDamaged,
    testing::Values(TDamagedCase{"empty.bmp", [] { return QByteArray(); }, BadBitmap},
                    TDamagedCase{"cut.bmp", [] { return Truncated(SmallBmp(), 0.6); }, BadBitmap},
                    TDamagedCase{"signature.bmp", [] { return FlipBit(SmallBmp(), 0, 0); }, BadBitmap},
                    TDamagedCase{"offset.bmp", [] { return FlipBit(SmallBmp(), 13, 0); }, BadBitmap},
                    TDamagedCase{"bits.bmp", [] { return FlipBit(SmallBmp(), 28, 0); }, BadBitmap},
                    TDamagedCase{"huge.bmp", HugeBmp, "Picture is too large (100000 x 100000 pixels)"},
                    TDamagedCase{"empty.jpg", [] { return QByteArray(); }, JpegError(JERR_INPUT_EMPTY)},
                    TDamagedCase{"cut.jpg", [] { return Truncated(SmallJpeg(), 0.6); }, JpegError(JWRN_HIT_MARKER)},
                    TDamagedCase{"soi.jpg", [] { return FlipBit(SmallJpeg(), 1, 0); }, JpegError(JERR_NO_SOI)},
                    TDamagedCase{"text.jpeg", [] { return QByteArray("not a picture"); }, JpegError(JERR_NO_SOI)},
                    TDamagedCase{"empty.gif", [] { return QByteArray(); }, "Unknown GIF version"},
                    TDamagedCase{"version.gif", [] { return FlipBit(SmallGif(), 4, 0); }, "Unknown GIF version"},
                    TDamagedCase{"cut.gif", [] { return Truncated(SmallGif(), 0.6); }, BadGif},
                    TDamagedCase{"huge.gif", HugeGif, "Picture is too large (65535 x 65535 pixels)"},
                    TDamagedCase{"empty.ico", [] { return QByteArray(); }, BadIcon},
                    TDamagedCase{"cut.ico", [] { return Truncated(SmallIcon(), 0.6); }, BadIcon},
                    TDamagedCase{"type.ico", [] { return FlipBit(SmallIcon(), 2, 1); }, BadIcon},
                    TDamagedCase{"empty.rgb", [] { return QByteArray(); }, BadSgi},
                    TDamagedCase{"cut.rgb", [] { return Truncated(SmallSgi(), 0.6); }, BadSgi},
                    TDamagedCase{"magic.bw", [] { return FlipBit(SmallSgi(), 1, 0); }, BadSgi},
                    TDamagedCase{"empty.cel", [] { return QByteArray(); }, BadCel},
                    TDamagedCase{"cut.cel", [] { return Truncated(SmallCel(), 0.9); }, BadCel},
                    TDamagedCase{"magic.pic", [] { return FlipBit(SmallCel(), 0, 0); }, BadCel},
                    TDamagedCase{"text.wmf", [] { return QByteArray("not a metafile"); }, "Metafile is not valid"}),
    [](const testing::TestParamInfo<TDamagedCase>& info) {
      // Test names may hold only letters, digits and underscores, so "cut.bmp" becomes "cut_bmp".
      // Names must still differ after this change, as googletest refuses duplicates.
      std::string name = info.param.Name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// True when the message reads as one of the texts, where "%d" stands for a
// number.
bool IsOneOf(const std::string& message, const std::vector<std::string>& texts) {
  // Walks the text and the message side by side, with at as the place in the message. For "%d x
  // %d" against "640 x 48", the first "%d" takes "640", " x " must match exactly, and the second
  // takes "48".
  auto matches = [&](const std::string& text) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, "%d") == 0) {
        const std::size_t start = at;
        while (at < message.size() && std::isdigit(static_cast<unsigned char>(message[at]))) ++at;
        // At least one digit is needed, so "JPEG error #" alone does not match, nor does a
        // negative number.
        if (at == start) return false;
        // Steps over the "%"; the loop's own step then passes the "d".
        ++i;
      } else if (at >= message.size() || message[at++] != text[i]) {
        return false;
      }
    }
    // Text left over in the message means no match.
    return at == message.size();
  };
  return std::any_of(texts.begin(), texts.end(), matches);
}

// Every single-bit flip of a small file of each kind either still decodes or
// gives that decoder's own kind of error; nothing else escapes.
TEST_F(PictureTest, RandomBitFlipsGiveAPictureOrTheDecodersError) {
  struct TKind {
    const char* Name;
    QByteArray Bytes;
    std::vector<std::string> Errors;
  };
  const std::string tooLarge = "Picture is too large (%d x %d pixels)";
  const TKind kinds[] = {
      {"flip.bmp", SmallBmp(), {BadBitmap, tooLarge}},
      {"flip.jpg", SmallJpeg(), {"JPEG error #%d", tooLarge}},
      {"flip.gif", SmallGif(), {BadGif, "Unknown GIF version", tooLarge}},
      {"flip.ico", SmallIcon(), {BadIcon, tooLarge}},
      {"flip.rgb", SmallSgi(), {BadSgi, tooLarge}},
      {"flip.cel", SmallCel(), {BadCel, tooLarge}},
  };
  // The fixed seed repeats the same flips on each run with the same standard library, and a
  // failure names the byte and bit to try again.
  std::mt19937 random(20240601);
  for (const TKind& kind : kinds) {
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
      const int byte = std::uniform_int_distribution<int>(0, static_cast<int>(kind.Bytes.size()) - 1)(random);
      const int bit = std::uniform_int_distribution<int>(0, 7)(random);
      const std::string path = Folder.Write(kind.Name, FlipBit(kind.Bytes, byte, bit));
      try {
        Picture.LoadFromFile(path);
        EXPECT_GT(Picture.Width(), 0) << kind.Name << " byte " << byte << " bit " << bit;
      } catch (const Exception& e) {
        ++failures;
        EXPECT_TRUE(IsOneOf(e.Message(), kind.Errors))
            << kind.Name << " byte " << byte << " bit " << bit << ": " << e.Message();
      }
    }
    // If all 300 flips still decoded, the error check above would never have run for this kind.
    EXPECT_GT(failures, 0) << kind.Name;
  }
}
