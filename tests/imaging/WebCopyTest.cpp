/*
 * Makes JPEG photos loaded with metadata, runs them through WriteWebCopy and inspects the result.
 * MakeWebCopy carries the bytes through in-memory files and decodes the copy; Find then picks out
 * single metadata segments, and ExifOf, Text and Number read the EXIF data through libexif,
 * independently of the code under test. The tests cover size and orientation, which metadata
 * survives with and without the keep option, the colour model, the quality and the refusal of
 * options out of range.
 */
#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>

#include "base/Exceptions.h"
#include "imaging/Thumbnailer.h"
#include "tests/imaging/ImagingFixtures.h"

namespace {

// Puts the bytes into an anonymous memory file and returns an empty string on success, otherwise
// an error text. The caller owns the handle and closes it. Writing leaves the file offset at the
// end, so code given this handle must read from absolute positions.
std::string InMemory(const std::string& bytes, int& handle) {
  handle = memfd_create("picture", 0);
  if (write(handle, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return "write failed";
  return {};
}

// Size is what WriteWebCopy reported and Back is what the written JPEG really holds, so a test can
// compare the two.
struct TWebCopy {
  TPictureSize Size;
  TReadBack Back;
};

TWebCopy MakeWebCopy(const std::string& original, const TWebCopyOptions& options) {
  int source = -1;
  InMemory(original, source);
  const int destination = memfd_create("copy", 0);
  TWebCopy copy;
  copy.Size = WriteWebCopy(source, destination, options);
  // Seeking to the end yields the length, and pread then reads from position 0 whatever the offset
  // is.
  std::string bytes(static_cast<std::size_t>(lseek(destination, 0, SEEK_END)), '\0');
  EXPECT_EQ(pread(destination, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  close(source);
  close(destination);
  copy.Back = ReadBackJpeg(bytes);
  return copy;
}

// The code alone does not identify a segment, as EXIF and XMP both use App1; the text at the start
// of the data tells them apart. An empty prefix matches any segment with the code. The result
// points into the given vector and is valid only as long as that is.
const TMarker* Find(const std::vector<TMarker>& markers, int code, const std::string& prefix) {
  for (const TMarker& m : markers)
    if (m.Code == code && m.Data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), m.Data.begin()))
      return &m;
  return nullptr;
}

using TExif = std::unique_ptr<ExifData, decltype(&exif_data_unref)>;

// The copy's EXIF as libexif reads it.
TExif ExifOf(const TReadBack& back) {
  // The explicit length keeps the two zero bytes that end the EXIF identifier; the literal alone
  // would give just four characters.
  const TMarker* exif = Find(back.Markers, App1, std::string("Exif\0\0", 6));
  if (!exif) return TExif(nullptr, exif_data_unref);
  return TExif(exif_data_new_from_data(exif->Data.data(), static_cast<unsigned>(exif->Data.size())), exif_data_unref);
}

std::string Text(ExifData* data, ExifIfd ifd, ExifTag tag) {
  ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
  if (!entry) return "<none>";
  char value[256];
  return exif_entry_get_value(entry, value, sizeof value);
}

// Returns -1 for an absent tag and -2 for one that is neither SHORT nor LONG. The entry holds raw
// bytes in the byte order of the EXIF block, so that order has to be passed along.
long Number(ExifData* data, ExifIfd ifd, ExifTag tag) {
  ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
  if (!entry) return -1;
  const ExifByteOrder order = exif_data_get_byte_order(data);
  if (entry->format == EXIF_FORMAT_SHORT) return exif_get_short(entry->data, order);
  if (entry->format == EXIF_FORMAT_LONG) return static_cast<long>(exif_get_long(entry->data, order));
  return -2;
}

// Stored 480 x 640, turned by orientation 6: upright 640 x 480 with red,
// green, blue and yellow corners.
std::string PrivatePhoto(TJpegColour colour = TJpegColour::Rgb) {
  const std::vector<TMarker> markers = {
      {App1, MakeExif(6, true)}, XmpMarker(), IccMarker(), {Comment, {'s', 'e', 'c', 'r', 'e', 't'}}};
  return MakeJpeg(Quadrants(480, 640, Green, Yellow, Red, Blue), colour, false, markers);
}

TEST(WebCopy, HasTheLongSideAskedForAndStandsUpright) {
  const TWebCopy copy = MakeWebCopy(PrivatePhoto(), {320, 85, false});
  // The parentheses around the size keep the preprocessor from taking the comma in its braces as a
  // separator between macro arguments.
  EXPECT_EQ(copy.Size, (TPictureSize{320, 240}));
  ASSERT_EQ(copy.Back.Pixels.Width, 320);
  ASSERT_EQ(copy.Back.Pixels.Height, 240);
  EXPECT_FALSE(copy.Back.Progressive);
  const struct {
    int X, Y;
    TRgb Expected;
  } corners[] = {{20, 20, Red}, {300, 20, Green}, {20, 220, Blue}, {300, 220, Yellow}};
  for (const auto& c : corners)
    EXPECT_TRUE(Near(PixelAt(copy.Back.Pixels, c.X, c.Y), c.Expected, 24))
        << c.X << "," << c.Y << ": " << Describe(PixelAt(copy.Back.Pixels, c.X, c.Y));
}

TEST(WebCopy, KeepsTheProfileAndHowThePhotoWasTakenButNothingThatLocatesOrIdentifies) {
  const TWebCopy copy = MakeWebCopy(PrivatePhoto(), {320, 85, false});
  const TExif exif = ExifOf(copy.Back);
  ASSERT_TRUE(exif);
  // The pixels are already turned, so a leftover 6 would make viewers turn the copy a second time.
  EXPECT_EQ(Number(exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  EXPECT_EQ(Text(exif.get(), EXIF_IFD_0, EXIF_TAG_MAKE), "Orvanne");
  EXPECT_EQ(Text(exif.get(), EXIF_IFD_0, EXIF_TAG_MODEL), "Lumen 7");
  EXPECT_EQ(Text(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL), "2024:05:17 10:11:12");
  EXPECT_EQ(Text(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME), "1/250 sec.");
  // The dimensions must be those of the copy, not the 480 x 640 of the stored original.
  EXPECT_EQ(Number(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 320);
  EXPECT_EQ(Number(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), 240);
  EXPECT_EQ(exif->ifd[EXIF_IFD_GPS]->count, 0u) << "GPS position";
  EXPECT_EQ(Text(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_BODY_SERIAL_NUMBER), "<none>");
  EXPECT_EQ(Text(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_CAMERA_OWNER_NAME), "<none>");
  EXPECT_EQ(exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_MAKER_NOTE), nullptr);
  // In libexif's ExifData, size is the length of the embedded thumbnail, which would still show
  // the original picture.
  EXPECT_EQ(exif->size, 0u) << "the original's embedded thumbnail";

  const TMarker* profile = Find(copy.Back.Markers, App2, "ICC_PROFILE");
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->Data, IccMarker().Data);
  EXPECT_EQ(Find(copy.Back.Markers, App1, "http://ns.adobe.com/"), nullptr) << "XMP";
  EXPECT_EQ(Find(copy.Back.Markers, Comment, ""), nullptr) << "comment";
}

TEST(WebCopy, KeepMetadataKeepsEverySegmentWithTheOrientationUpright) {
  const TWebCopy copy = MakeWebCopy(PrivatePhoto(), {320, 85, true});
  const TExif exif = ExifOf(copy.Back);
  ASSERT_TRUE(exif);
  EXPECT_EQ(Number(exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  EXPECT_EQ(Text(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_BODY_SERIAL_NUMBER), "SN-4711");
  EXPECT_GT(exif->ifd[EXIF_IFD_GPS]->count, 0u);
  EXPECT_GT(exif->size, 0u);
  EXPECT_NE(Find(copy.Back.Markers, App1, "http://ns.adobe.com/"), nullptr);
  EXPECT_NE(Find(copy.Back.Markers, Comment, "secret"), nullptr);
  EXPECT_NE(Find(copy.Back.Markers, App2, "ICC_PROFILE"), nullptr);
}

TEST(WebCopy, ACmykPhotoBecomesRgbWithoutItsCmykProfileOrAdobeSegment) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    const TWebCopy copy = MakeWebCopy(PrivatePhoto(TJpegColour::AdobeCmyk), {320, 85, keep});
    EXPECT_EQ(copy.Back.Pixels.Channels, 3);
    // A profile for four ink channels cannot describe three-channel pixels, so it goes even when
    // all metadata is to be kept.
    EXPECT_EQ(Find(copy.Back.Markers, App2, "ICC_PROFILE"), nullptr);
    // 0xEE is APP14, where the Adobe segment states the colour transform; left in place it could
    // make a decoder misread the new RGB data.
    EXPECT_EQ(Find(copy.Back.Markers, 0xEE, "Adobe"), nullptr);
    EXPECT_TRUE(Near(PixelAt(copy.Back.Pixels, 20, 20), Red, 24)) << Describe(PixelAt(copy.Back.Pixels, 20, 20));
  }
}

TEST(WebCopy, AGreyPhotoStaysGreyWithItsProfile) {
  const std::vector<TMarker> markers = {IccMarker()};
  const TWebCopy copy = MakeWebCopy(
      MakeJpeg(Quadrants(400, 200, Black, White, White, Black), TJpegColour::Grey, false, markers), {100, 85, false});
  EXPECT_EQ(copy.Back.Pixels.Channels, 1);
  EXPECT_EQ(copy.Size, (TPictureSize{100, 50}));
  EXPECT_NE(Find(copy.Back.Markers, App2, "ICC_PROFILE"), nullptr);
}

TEST(WebCopy, TheQualityIsTheOneAskedFor) {
  // A fine checkerboard is full of sharp detail, so the quality setting has a strong effect on the
  // file size.
  const std::string photo = MakeJpeg(Checkerboard(300, 300));
  int source = -1;
  InMemory(photo, source);
  std::size_t sizes[2] = {};
  int i = 0;
  for (const int quality : {30, 95}) {
    const int destination = memfd_create("copy", 0);
    // The same source handle serves both rounds, so the first copy must leave it usable for the
    // second.
    WriteWebCopy(source, destination, {200, quality, false});
    sizes[i++] = static_cast<std::size_t>(lseek(destination, 0, SEEK_END));
    close(destination);
  }
  close(source);
  EXPECT_LT(sizes[0] * 2, sizes[1]);
}

TEST(WebCopy, RefusesAQualityOrSizeOutOfRange) {
  const struct {
    TWebCopyOptions Options;
    std::string Message;
  } cases[] = {{{2048, 0, false}, "The JPEG quality 0 is outside 1 to 100"},
               {{2048, 101, false}, "The JPEG quality 101 is outside 1 to 100"},
               {{31, 85, false}, "The web copy size 31 is outside 32 to 65500"}};
  for (const auto& c : cases) {
    try {
      // Invalid handles show that the options are checked before either file is touched; otherwise
      // a read or write error would come first.
      WriteWebCopy(-1, -1, c.Options);
      ADD_FAILURE() << c.Message;
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
}

TEST(WebCopy, ThePictureSizeComesFromTheHeader) {
  int source = -1;
  InMemory(PrivatePhoto(), source);
  // The size is the stored one, 480 x 640, and not the upright 640 x 480: orientation 6 is not
  // applied here.
  EXPECT_EQ(JpegPictureSize(source), (TPictureSize{480, 640}));
  close(source);
}

}  // namespace
