/*
 * Checks the facts read from pictures built wholly in memory. ExifPayload, XmpWithDescription and
 * IptcWithCaption make the metadata, MakeJpeg places it in a small JPEG as marker segments, and
 * FactsOf passes the bytes to PictureFactsOf. Most tests walk a table whose rows give the input
 * and the expected facts, with SCOPED_TRACE naming the row that fails.
 */
#include "imaging/PictureFacts.h"

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/imaging/ImagingFixtures.h"

namespace {

// One ASCII tag and the directory that holds it: make, model and description go into IFD 0, the
// date and its offset into the EXIF directory.
struct TExifText {
  ExifIfd Ifd;
  ExifTag Tag;
  std::string Text;
};

// An EXIF payload made with libexif, in the camera's byte order.
std::vector<std::uint8_t> ExifPayload(const std::vector<TExifText>& texts, int orientation, ExifByteOrder order) {
  ExifData* data = exif_data_new();
  // With this option set, libexif may add, correct or remove entries to suit the specification;
  // the tests need them as given.
  exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_byte_order(data, order);
  const auto add = [&](ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned components, const void* value,
                       std::size_t size) {
    ExifEntry* entry = exif_entry_new();
    // The directory takes its own reference, so the unref at the end of the lambda drops only the
    // creator's, and exif_data_unref later releases the entry.
    exif_content_add_entry(data->ifd[ifd], entry);
    entry->tag = tag;
    entry->format = format;
    entry->components = components;
    entry->size = static_cast<unsigned>(size);
    // libexif releases this buffer with the entry through free, so it has to come from malloc.
    entry->data = static_cast<unsigned char*>(std::malloc(size));
    std::memcpy(entry->data, value, size);
    exif_entry_unref(entry);
  };
  unsigned char value[2];
  // Entry data is raw bytes, so the number must be in the payload's own byte order: 6 is 06 00 for
  // Intel and 00 06 for Motorola.
  exif_set_short(value, order, static_cast<ExifShort>(orientation));
  add(EXIF_IFD_0, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, 1, value, 2);
  // The count of an EXIF ASCII value includes its terminating zero, hence the size plus one.
  for (const auto& text : texts)
    add(text.Ifd, text.Tag, EXIF_FORMAT_ASCII, static_cast<unsigned>(text.Text.size() + 1), text.Text.c_str(),
        text.Text.size() + 1);
  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  exif_data_save_data(data, &bytes, &size);
  exif_data_unref(data);
  // The saved buffer is separate from the ExifData released above and belongs to the caller, so it
  // is copied and then freed.
  std::vector<std::uint8_t> payload(bytes, bytes + size);
  std::free(bytes);
  return payload;
}

TMarker Marker(int code, const std::string& bytes) {
  return {code, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

TMarker XmpWithDescription(const std::string& description) {
  // The explicit length 29 keeps the zero byte that ends the XMP signature. The description is
  // inserted unescaped, so the caller must write markup characters as entities.
  return Marker(App1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description><dc:description><rdf:Alt>"
                          "<rdf:li xml:lang=\"x-default\">" +
                          description + "</rdf:li></rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>");
}

// Photoshop's resource block with the IPTC caption (2:120).
TMarker IptcWithCaption(const std::string& caption) {
  // The dataset starts with the marker 1C, record 2 and number 120 (hex 78), then a two-byte
  // length, high byte first: a caption of 3 bytes gives 00 03. The top bit of that length marks an
  // extended form, so captions must stay below 32768 bytes.
  std::string iptc = "\x1C\x02\x78";
  iptc += static_cast<char>(caption.size() >> 8);
  iptc += static_cast<char>(caption.size() & 0xFF);
  iptc += caption;
  // Resource 0404 holds IPTC data; the two zeros after it are an empty name, padded to an even
  // length.
  std::string block = std::string("Photoshop 3.0\0", 14) + "8BIM" + std::string("\x04\x04\0\0", 4);
  for (const int shift : {24, 16, 8, 0}) block += static_cast<char>((iptc.size() >> shift) & 0xFF);
  block += iptc;
  // Resource data is padded to an even length, and the size written above leaves the pad out. A
  // caption of 4 bytes makes 9 with its 5 header bytes and gets one zero.
  if (iptc.size() % 2 != 0) block += '\0';
  return Marker(0xED, block);
}

TPictureFacts FactsOf(const std::string& bytes) {
  return PictureFactsOf(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The sides differ, so a swapped width and height would show.
const TRaster Picture = Quadrants(40, 30, Red, Red, Red, Red);

TEST(PictureFacts, ReadsACamerasCaptionDateAndCameraInEitherByteOrder) {
  for (const ExifByteOrder order : {EXIF_BYTE_ORDER_INTEL, EXIF_BYTE_ORDER_MOTOROLA}) {
    SCOPED_TRACE(order == EXIF_BYTE_ORDER_INTEL ? "Intel" : "Motorola");
    // The expected facts drop the caption's trailing spaces and the date's seconds, and name Canon
    // once because the model already starts with it.
    const auto exif = ExifPayload({{EXIF_IFD_0, EXIF_TAG_IMAGE_DESCRIPTION, "Harbour at dawn  "},
                                   {EXIF_IFD_0, EXIF_TAG_MAKE, "Canon"},
                                   {EXIF_IFD_0, EXIF_TAG_MODEL, "Canon EOS R5"},
                                   {EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2026:07:14 09:30:05"},
                                   {EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_ORIGINAL, "+02:00"}},
                                  1, order);
    const TPictureFacts facts = FactsOf(MakeJpeg(Picture, TJpegColour::Rgb, false, {{App1, exif}}));
    EXPECT_EQ(facts.Width, 40);
    EXPECT_EQ(facts.Height, 30);
    EXPECT_EQ(facts.Caption, "Harbour at dawn");
    EXPECT_EQ(facts.Taken, "2026-07-14 09:30 +02:00");
    EXPECT_EQ(facts.Camera, "Canon EOS R5");
  }
}

TEST(PictureFacts, TakesTheCaptionFromExifThenXmpThenIptc) {
  const auto exif = [](const std::string& description) {
    return TMarker{App1,
                   ExifPayload({{EXIF_IFD_0, EXIF_TAG_IMAGE_DESCRIPTION, description}}, 1, EXIF_BYTE_ORDER_INTEL)};
  };
  // A description of spaces alone counts as missing, so the XMP caption is taken. Its entities are
  // decoded, and character 233 comes out as the UTF-8 bytes C3 A9.
  const struct {
    std::string What;
    std::vector<TMarker> Markers;
    std::string Caption;
  } cases[] = {
      {"EXIF first", {exif("From EXIF"), XmpWithDescription("From XMP"), IptcWithCaption("From IPTC")}, "From EXIF"},
      {"blank EXIF",
       {exif("   "), XmpWithDescription("Caf&#233; &amp; bar"), IptcWithCaption("x")},
       "Caf\xC3\xA9 & bar"},
      {"IPTC", {IptcWithCaption("From IPTC")}, "From IPTC"},
      {"odd IPTC", {IptcWithCaption("Odd")}, "Odd"},
      {"none", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(FactsOf(MakeJpeg(Picture, TJpegColour::Rgb, false, c.Markers)).Caption, c.Caption);
  }
}

TEST(PictureFacts, NamesTheCameraOnceAndTheDateOnlyInItsForm) {
  // The make is left out when the model starts with its first word, as with NIKON, and is
  // otherwise put before the model. A date of blanks gives an empty text, while a malformed offset
  // is dropped and the date kept.
  const struct {
    std::string What, Make, Model, Original, Offset, Camera, Taken;
  } cases[] = {
      {"make first in model", "NIKON CORPORATION", "NIKON Z 6", "2020:01:02 03:04:05", "", "NIKON Z 6",
       "2020-01-02 03:04"},
      {"model alone", "Orvanne", "Lumen 7", "2020:01:02 03:04:05", "-05:30", "Orvanne Lumen 7",
       "2020-01-02 03:04 -05:30"},
      {"no date", "", "Lumen 7", "    :  :     :  :  ", "", "Lumen 7", ""},
      {"bad offset", "Orvanne", "", "2020:01:02 03:04:05", "2", "Orvanne", "2020-01-02 03:04"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<TExifText> texts{{EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, c.Original}};
    // An empty column leaves its tag out of the payload instead of storing an empty text.
    if (!c.Make.empty()) texts.push_back({EXIF_IFD_0, EXIF_TAG_MAKE, c.Make});
    if (!c.Model.empty()) texts.push_back({EXIF_IFD_0, EXIF_TAG_MODEL, c.Model});
    if (!c.Offset.empty()) texts.push_back({EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_ORIGINAL, c.Offset});
    const auto exif = ExifPayload(texts, 1, EXIF_BYTE_ORDER_INTEL);
    const TPictureFacts facts = FactsOf(MakeJpeg(Picture, TJpegColour::Rgb, false, {{App1, exif}}));
    EXPECT_EQ(facts.Camera, c.Camera);
    EXPECT_EQ(facts.Taken, c.Taken);
  }
}

TEST(PictureFacts, GivesTheSizeAsShownUprightForEveryKind) {
  const TRaster wide = Quadrants(40, 30, Red, Green, Blue, Red);
  const auto turned = [&](int orientation) {
    return MakeJpeg(wide, TJpegColour::Rgb, false, {{App1, ExifPayload({}, orientation, EXIF_BYTE_ORDER_INTEL)}});
  };
  // Orientations 6 and 8 are quarter turns and swap 40 x 30 to 30 x 40; the mirroring of 2 keeps
  // the sides. The first 30 bytes of a JPEG end before the frame header that holds its size, so
  // the cut one gives 0 x 0, as plain text does.
  const struct {
    std::string What, Bytes;
    int Width, Height;
  } cases[] = {
      {"JPEG upright", turned(1), 40, 30},
      {"JPEG mirrored", turned(2), 40, 30},
      {"JPEG turned", turned(6), 30, 40},
      {"JPEG turned back", turned(8), 30, 40},
      {"progressive", MakeJpeg(wide, TJpegColour::Rgb, true), 40, 30},
      {"PNG", MakePng(wide, 8), 40, 30},
      {"GIF", MakeGif({wide}, false), 40, 30},
      {"BMP", MakeBmp(wide, 24), 40, 30},
      {"BMP top-down", MakeBmp(wide, 24, false, true), 40, 30},
      {"cut JPEG header", turned(1).substr(0, 30), 0, 0},
      {"text", "not a picture", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TPictureFacts facts = FactsOf(c.Bytes);
    EXPECT_EQ(facts.Width, c.Width);
    EXPECT_EQ(facts.Height, c.Height);
  }
}

}  // namespace
