/*
 * Runs the metadata cleaner on JPEG, PNG and WebP files made by outside tools, and on input that
 * is foreign or cut short. The fixture gives each parameterised test a fresh folder and a format's
 * extension. Pictures are loaded into strings, go through the cleaner's read and write callbacks
 * by way of ReadFrom and Cleaned, and the copy is judged by exiftool and ImageMagick as well as by
 * the cleaner's own reading.
 */
#include "imaging/MetadataCleaner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Exceptions.h"
#include "tests/imaging/LocatedPictures.h"

namespace {

// The reader keeps a reference, so the string must outlive it; a temporary passed within one call
// expression lives long enough. Reads are cut at the end: of 10 bytes, offset 8 and count 4 give
// 2, and offset 10 gives 0.
TReadAt ReadFrom(const std::string& bytes) {
  return [&bytes](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) -> std::size_t {
    if (offset >= bytes.size()) return 0;
    const std::size_t here = std::min<std::size_t>(count, bytes.size() - offset);
    std::memcpy(buffer, bytes.data() + offset, here);
    return here;
  };
}

// An exception from WriteWithoutLocation passes through, which the test of refused input relies
// on.
std::string Cleaned(const std::string& bytes) {
  std::string out;
  WriteWithoutLocation(ReadFrom(bytes), [&out](const std::uint8_t* data, std::size_t count) {
    out.append(reinterpret_cast<const char*>(data), count);
  });
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class MetadataCleaner : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so afterwards the string holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "velumbra-clean-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  std::string Path(const std::string& name) const { return Folder + "/" + name + GetParam(); }

  std::string Folder;
};

// The copy has no position anywhere a reader looks, keeps what says when,
// how and by whom the photo was taken and how to show it, and has the very
// pixels of the picture.
TEST_P(MetadataCleaner, TheCopyHasNoLocationAndThePicturesPixels) {
  const std::string original = Path("located"), copy = Path("cleaned");
  WriteLocatedPicture(original);
  const std::string before = ExifToolTags(original);
  // Without a position in the original, its absence from the copy would prove nothing.
  ASSERT_NE(before.find("GPSLatitude"), std::string::npos) << before;
  const std::string bytes = ReadFile(original);
  EXPECT_TRUE(ReadPictureMetadata(ReadFrom(bytes)).Location);
  WriteFile(copy, Cleaned(bytes));

  const std::string after = ExifToolTags(copy);
  for (const char* gone : {"GPS", "SerialNumber", "XMP-exif"})
    EXPECT_EQ(after.find(gone), std::string::npos) << gone << "\n" << after;
  // These strings include exiftool's column padding and must match it exactly; the orientation
  // shows as 6 because the listing is made with -n.
  for (const char* kept :
       {"DateTimeOriginal                : 2026:05:01 10:00:00", "Copyright                       : Jo Photographer",
        "Orientation                     : 6", "ProfileDescription              : Artifex Software sRGB",
        "Make                            : Phonecam"})
    EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after;
  // exiftool lists damage it notices in a file's structure as a Warning tag.
  EXPECT_EQ(after.find("Warning"), std::string::npos) << after;
  // Exact equality is fair even for a lossy JPEG, as the same coded data decodes to the same
  // pixels.
  EXPECT_EQ(DecodedPixels(copy), DecodedPixels(original));
  const TPictureMetadata found = ReadPictureMetadata(ReadFrom(ReadFile(copy)));
  EXPECT_TRUE(found.Cleanable);
  EXPECT_FALSE(found.Location);
  EXPECT_TRUE(found.DateTaken && found.Orientation && found.ColourProfile && found.Copyright && found.Camera);
}

TEST_P(MetadataCleaner, APictureWithoutMetadataHasNoLocation) {
  WritePlainPicture(Path("plain"));
  const TPictureMetadata found = ReadPictureMetadata(ReadFrom(ReadFile(Path("plain"))));
  EXPECT_TRUE(found.Cleanable);
  EXPECT_FALSE(found.Location || found.DateTaken || found.Orientation || found.Copyright);
}

// Test names may not contain a dot, so the first character is skipped: .jpg becomes jpg.
INSTANTIATE_TEST_SUITE_P(Formats, MetadataCleaner, ::testing::Values(".jpg", ".png", ".webp"),
                         [](const auto& info) { return std::string(info.param + 1); });

// Bytes of another kind are refused by the cleaner and not taken for a picture
// to clean; every cut of a located JPEG is written as far as it goes.
TEST(MetadataCleanerInput, OtherDataAndCutPictures) {
  const std::string gif = "GIF89a\x01\x00\x01\x00";
  EXPECT_FALSE(ReadPictureMetadata(ReadFrom(gif)).Cleanable);
  EXPECT_THROW(Cleaned(gif), EInvalidGraphic);
  const std::string folder = std::filesystem::temp_directory_path() / "velumbra-cut.jpg";
  WriteLocatedPicture(folder);
  const std::string whole = ReadFile(folder);
  std::filesystem::remove(folder);
  // Cuts at 3, 100, 197 and so on end inside different segments. An exception would fail the test,
  // and the output may exceed the input by two bytes at most, the length of a JPEG marker. The
  // search for GPS catches XMP, which spells its tag names out; EXIF stores them as numbers.
  for (std::size_t size = 3; size < whole.size(); size += 97) {
    const std::string cut = Cleaned(whole.substr(0, size));
    EXPECT_LE(cut.size(), size + 2) << size;
    EXPECT_EQ(cut.find("GPS"), std::string::npos) << size;
  }
}

}  // namespace
