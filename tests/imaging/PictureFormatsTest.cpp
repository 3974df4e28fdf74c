// The formats other programs write (HEIC, AVIF, WebP, TIFF), made in the test
// by their own encoders from a picture of four coloured quadrants, stored
// turned as each orientation says: the thumbnail and the web copy stand
// upright, fitted, in their true colours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "base/FileHandle.h"
#include "imaging/PictureFacts.h"
#include "imaging/Thumbnailer.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

struct TCorners {
  TRgb TopLeft, TopRight, BottomLeft, BottomRight;
};

// The stored corners of a picture that stands upright red, green, blue and
// yellow once turned as the EXIF orientation says.
const TCorners StoredCorners[9] = {
    {},
    {Red, Green, Blue, Yellow},
    {Green, Red, Yellow, Blue},
    {Yellow, Blue, Green, Red},
    {Blue, Yellow, Red, Green},
    {Red, Blue, Green, Yellow},
    {Green, Yellow, Red, Blue},
    {Yellow, Green, Blue, Red},
    {Blue, Red, Yellow, Green},
};

// How a test file is made from the stored picture (in.png, or in.jpg with
// the orientation in its EXIF), and what the file says of its orientation.
struct TFormatCase {
  std::string What;
  std::string Command;  // run in the test's folder, writes "out"
  TPictureKind Kind;
  int Orientation;  // how the stored picture must be turned to stand upright
  bool FromJpeg = false;
};

const std::vector<TFormatCase>& FormatCases() {
  static const std::vector<TFormatCase> cases = {
      {"Heic", "heif-enc -q 90 in.png -o out.heic && mv out.heic out", TPictureKind::Heif, 1},
      // HEIF turns a picture by its own transformation boxes; the EXIF
      // orientation heif-enc copies over does not turn it again.
      {"HeicWithExifOrientation", "heif-enc -q 90 in.jpg -o out.heic && mv out.heic out", TPictureKind::Heif, 1, true},
      {"Avif", "avifenc -s 10 -y 444 in.png out.avif >/dev/null && mv out.avif out", TPictureKind::Avif, 1},
      {"AvifRotated", "avifenc -s 10 -y 444 --irot 1 in.png out.avif >/dev/null && mv out.avif out", TPictureKind::Avif,
       8},
      {"AvifMirrored", "avifenc -s 10 -y 444 --imir 1 in.png out.avif >/dev/null && mv out.avif out",
       TPictureKind::Avif, 2},
      {"WebpLossy", "cwebp -quiet -q 90 in.png -o out", TPictureKind::Webp, 1},
      {"WebpLossless", "cwebp -quiet -lossless in.png -o out", TPictureKind::Webp, 1},
      {"WebpWithExifOrientation", "cwebp -quiet -q 90 -metadata exif in.jpg -o out", TPictureKind::Webp, 6, true},
      {"Tiff", "convert in.png -compress lzw tiff:out", TPictureKind::Tiff, 1},
      {"TiffOriented", "convert in.png -orient LeftBottom -compress zip tiff:out", TPictureKind::Tiff, 8},
      {"TiffTiled", "convert in.png -define tiff:tile-geometry=32x32 -orient RightTop tiff:out", TPictureKind::Tiff, 6},
  };
  return cases;
}

struct TShapeCase {
  TFormatCase Format;
  bool Portrait;
};

void PrintTo(const TShapeCase& c, std::ostream* out) { *out << c.Format.What << (c.Portrait ? ", portrait" : ""); }

std::vector<TShapeCase> ShapeCases() {
  std::vector<TShapeCase> cases;
  for (const TFormatCase& format : FormatCases())
    for (const bool portrait : {false, true}) cases.push_back({format, portrait});
  return cases;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Save(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class PictureFormats : public testing::TestWithParam<TShapeCase> {
protected:
  // The test file of the case: upright it is 120 x 80 (or 80 x 120).
  std::string MakeFile() {
    const TShapeCase& c = GetParam();
    const int uprightWidth = c.Portrait ? 80 : 120, uprightHeight = c.Portrait ? 120 : 80;
    const bool swap = c.Format.Orientation >= 5;
    const TCorners& corners = StoredCorners[c.Format.Orientation];
    const TRaster stored = Quadrants(swap ? uprightHeight : uprightWidth, swap ? uprightWidth : uprightHeight,
                                     corners.TopLeft, corners.TopRight, corners.BottomLeft, corners.BottomRight);
    if (c.Format.FromJpeg)
      Save(Temp / "in.jpg", MakeJpeg(stored, TJpegColour::Rgb, false, {{App1, MakeExif(c.Format.Orientation, false)}}));
    else
      Save(Temp / "in.png", MakePng(stored, 8));
    const std::string command = "cd '" + Temp.Path() + "' && " + c.Format.Command;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Temp / "out";
  }

  static void ExpectUpright(const std::string& jpeg, TPictureSize expected) {
    const TReadBack back = ReadBackJpeg(jpeg);
    ASSERT_EQ(back.Pixels.Width, expected.Width);
    ASSERT_EQ(back.Pixels.Height, expected.Height);
    const int w = back.Pixels.Width, h = back.Pixels.Height, dx = w / 6, dy = h / 6;
    const struct {
      const char* Where;
      int X, Y;
      TRgb Expected;
    } corners[] = {{"top left", dx, dy, Red},
                   {"top right", w - 1 - dx, dy, Green},
                   {"bottom left", dx, h - 1 - dy, Blue},
                   {"bottom right", w - 1 - dx, h - 1 - dy, Yellow}};
    for (const auto& corner : corners) {
      const TRgb seen = PixelAt(back.Pixels, corner.X, corner.Y);
      EXPECT_TRUE(Near(seen, corner.Expected, 24))
          << corner.Where << ": " << Describe(seen) << ", expected " << Describe(corner.Expected);
    }
  }

  TTempFolder Temp;
};

TEST_P(PictureFormats, TheThumbnailAndTheWebCopyStandUprightInTheirColours) {
  const TShapeCase& c = GetParam();
  const std::string path = MakeFile();
  const TFileHandle source(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_GE(source.Get(), 0);
  EXPECT_EQ(PictureKindOf(source.Get()), c.Format.Kind);
  const TPictureSize thumbnailSize = c.Portrait ? TPictureSize{40, 60} : TPictureSize{60, 40};
  const TFileHandle thumbnail(open(Temp.Path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  EXPECT_EQ(WriteThumbnail(source.Get(), thumbnail.Get(), 60), thumbnailSize);
  ExpectUpright(Slurp("/proc/self/fd/" + std::to_string(thumbnail.Get())), thumbnailSize);

  const TPictureSize fullSize = c.Portrait ? TPictureSize{80, 120} : TPictureSize{120, 80};
  const TFileHandle copy(open(Temp.Path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  EXPECT_EQ(WriteWebCopy(source.Get(), copy.Get(), {MaxWebCopySize, 90, false}), fullSize);
  ExpectUpright(Slurp("/proc/self/fd/" + std::to_string(copy.Get())), fullSize);
  // The size the album compares with --max-size, as stored.
  const TPictureSize stored = PictureSizeOf(source.Get(), c.Format.Kind);
  EXPECT_EQ(std::max(stored.Width, stored.Height), 120);
}

INSTANTIATE_TEST_SUITE_P(Table, PictureFormats, testing::ValuesIn(ShapeCases()),
                         [](const testing::TestParamInfo<TShapeCase>& info) {
                           return info.param.Format.What + (info.param.Portrait ? "Portrait" : "Landscape");
                         });

// By the first bytes alone: the ISO media brands of HEIF and AVIF (a generic
// brand by its compatible ones), RIFF's WebP, both byte orders of TIFF; a
// video in the same containers is no picture.
TEST(PictureKinds, AreFoundByTheirFirstBytes) {
  const struct {
    const char* What;
    std::string Bytes;
    TPictureKind Kind;
  } cases[] = {
      {"HEIC",
       std::string("\0\0\0\x18"
                   "ftypheic\0\0\0\0mif1heic",
                   24),
       TPictureKind::Heif},
      {"generic HEIF",
       std::string("\0\0\0\x18"
                   "ftypmif1\0\0\0\0mif1heic",
                   24),
       TPictureKind::Heif},
      {"generic AVIF",
       std::string("\0\0\0\x18"
                   "ftypmif1\0\0\0\0mif1avif",
                   24),
       TPictureKind::Avif},
      {"AVIF",
       std::string("\0\0\0\x14"
                   "ftypavif\0\0\0\0avif",
                   20),
       TPictureKind::Avif},
      {"MP4 video",
       std::string("\0\0\0\x18"
                   "ftypisom\0\0\0\0isomavc1",
                   24),
       TPictureKind::Other},
      {"WebP", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), TPictureKind::Webp},
      {"AVI video", std::string("RIFF\x10\0\0\0AVI LIST", 16), TPictureKind::Other},
      {"TIFF, little-endian", std::string("II*\0\x08\0\0\0", 8), TPictureKind::Tiff},
      {"TIFF, big-endian", std::string("MM\0*\0\0\0\x08", 8), TPictureKind::Tiff},
      {"PDF", "%PDF-1.7\n", TPictureKind::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TTempFolder temp;
    Save(temp / "file", c.Bytes);
    const TFileHandle file(open((temp / "file").c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_EQ(PictureKindOf(file.Get()), c.Kind);
  }
}

}  // namespace

// The facts a page tells of a picture lie where each format keeps them: a
// HEIF item, a WebP chunk, a TIFF directory. exiftool writes the same facts
// into each; the EXIF orientation turns the size of every kind but HEIF,
// which its own transformations turn.
TEST(PictureFacts, AreReadWhereEachFormatKeepsThem) {
  const struct {
    const char* What;
    const char* Command;  // writes "out" from in.png, 120 x 80
    bool Turned;          // its orientation 6 turns the size it is shown at
  } cases[] = {
      {"HEIC", "heif-enc -q 90 in.png -o out.heic && mv out.heic out", false},
      {"AVIF", "avifenc -s 10 in.png out.avif >/dev/null && mv out.avif out", false},
      {"WebP", "cwebp -quiet -q 90 in.png -o out", true},
      {"TIFF", "convert in.png -compress lzw tiff:out", true},
  };
  const std::string tags =
      "exiftool -q -overwrite_original -DateTimeOriginal='2025:07:14 09:30:00' -OffsetTimeOriginal=+02:00"
      " -Make=Canon '-Model=Canon EOS R5' '-ImageDescription=Rome at dusk' -Orientation#=6 out";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TTempFolder temp;
    Save(temp / "in.png", MakePng(Quadrants(120, 80, Red, Green, Blue, Yellow), 8));
    const std::string command = "cd '" + temp.Path() + "' && " + c.Command + " && " + tags;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const TFileHandle file(open((temp / "out").c_str(), O_RDONLY | O_CLOEXEC));
    const TPictureFacts facts = ReadPictureFacts(file.Get());
    EXPECT_EQ(facts.Taken, "2025-07-14 09:30 +02:00");
    EXPECT_EQ(facts.Camera, "Canon EOS R5");
    EXPECT_EQ(facts.Caption, "Rome at dusk");
    EXPECT_EQ(facts.Width, c.Turned ? 80 : 120);
    EXPECT_EQ(facts.Height, c.Turned ? 120 : 80);
  }
}

TEST(PictureFacts, OfADamagedHeifAreEmpty) {
  TTempFolder temp;
  Save(temp / "out", std::string("\0\0\0\x18"
                                 "ftypheic\0\0\0\0mif1heic",
                                 24) +
                         std::string(100, 'x'));
  const TFileHandle file(open((temp / "out").c_str(), O_RDONLY | O_CLOEXEC));
  const TPictureFacts facts = ReadPictureFacts(file.Get());
  EXPECT_EQ(facts.Width, 0);
  EXPECT_EQ(facts.Taken, "");
}

namespace {

// A small ICC profile readers take: a monitor RGB header and its white point.
std::string TestIccProfile() {
  std::string profile(164, '\0');
  const auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) profile[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
  };
  put32(0, 164);
  put32(128, 1);  // one tag: the white point, at 144
  profile.replace(132, 4, "wtpt");
  put32(136, 144);
  put32(140, 20);
  profile.replace(144, 4, "XYZ ");
  put32(152, 0x0000F6D6);
  put32(156, 0x00010000);
  put32(160, 0x0000D32D);
  put32(8, 0x02100000);
  profile.replace(12, 4, "mntr");
  profile.replace(16, 4, "RGB ");
  profile.replace(20, 4, "XYZ ");
  profile.replace(36, 4, "acsp");
  put32(68, 0x0000F6D6);
  put32(72, 0x00010000);
  put32(76, 0x0000D32D);
  profile.replace(80, 4, "test");
  return profile;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    pclose(pipe);
  }
  return out;
}

}  // namespace

// A web copy of a HEIC or a WebP carries its colour profile, and of its
// metadata what a JPEG's web copy carries: the date and the camera, not the
// location, its orientation 1 as it stands upright.
TEST(PictureFormatsWebCopy, CarriesTheProfileAndTheSanitisedExifOfHeifAndWebp) {
  const struct {
    const char* What;
    const char* Command;  // writes "out" from in.png and the profile in.icc, or from in.jpg, which holds it
  } cases[] = {
      {"HEIC", "heif-enc -q 90 in.jpg -o out.heic && mv out.heic out"},
      {"WebP", "cwebp -quiet -q 90 in.png -o in.webp && webpmux -set icc in.icc in.webp -o out >/dev/null"},
  };
  const std::string profile = TestIccProfile();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TTempFolder temp;
    const TRaster picture = Quadrants(120, 80, Red, Green, Blue, Yellow);
    Save(temp / "in.png", MakePng(picture, 8));
    Save(temp / "in.jpg",
         MakeJpeg(picture, TJpegColour::Rgb, false, {{App2, Bytes(std::string("ICC_PROFILE\0\1\1", 14) + profile)}}));
    Save(temp / "in.icc", profile);
    const std::string make = "cd '" + temp.Path() + "' && " + c.Command +
                             " && exiftool -q -overwrite_original '-DateTimeOriginal=2025:07:14 09:30:00'"
                             " -Make=Canon -GPSLatitude=41.9 -GPSLatitudeRef=N out";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    {
      const TFileHandle source(open((temp / "out").c_str(), O_RDONLY | O_CLOEXEC));
      const TFileHandle copy(open((temp / "copy.jpg").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
      WriteWebCopy(source.Get(), copy.Get(), {2048, 85, false});
    }
    const std::string tags =
        Output("exiftool -s -s -s -DateTimeOriginal -Make -GPSLatitude -Orientation# '" + (temp / "copy.jpg") + "'");
    EXPECT_EQ(tags, "2025:07:14 09:30:00\nCanon\n1\n");
    EXPECT_EQ(Output("exiftool -b -ICC_Profile '" + (temp / "copy.jpg") + "'"), profile);
  }
}
