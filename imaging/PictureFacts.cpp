/*
 * Gathers a picture's shown size, caption, time taken and camera without decoding its pixels.
 * ReadPictureFacts loads the start of the file; PictureFactsOf parses that as JPEG segments or as
 * a PNG, GIF or BMP header, while other kinds go through EmbeddedFactsOf. The parsers only collect
 * raw values in one TFound. Finished must run after them, because the choice of caption and the
 * swap of sides depend on everything found. TakenSeconds works later and apart, on the finished
 * Taken text.
 */
#include "imaging/PictureFacts.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/Utf8.h"
#include "imaging/Thumbnailer.h"

namespace {

using TBytes = std::span<const std::uint8_t>;

// These four readers index without a check, so the caller must first know that two or four bytes
// lie at `at`.
std::uint32_t BigEndian16(TBytes b, std::size_t at) { return std::uint32_t{b[at]} << 8 | b[at + 1]; }
std::uint32_t BigEndian32(TBytes b, std::size_t at) { return BigEndian16(b, at) << 16 | BigEndian16(b, at + 2); }
std::uint32_t LittleEndian16(TBytes b, std::size_t at) { return std::uint32_t{b[at + 1]} << 8 | b[at]; }
std::uint32_t LittleEndian32(TBytes b, std::size_t at) {
  return LittleEndian16(b, at + 2) << 16 | LittleEndian16(b, at);
}

// The size is compared first, since std::equal would otherwise run past short input. The cast
// matters where char is signed: '\xFF' would be -1 there and never equal the byte 255.
bool StartsWith(TBytes bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::string_view AsText(TBytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Without the NULs and blanks that pad fixed-size fields.
std::string Trimmed(std::string_view text) {
  // The length 5 makes the NUL one of the blanks; a view made from the literal alone would end
  // before it.
  const auto first = text.find_first_not_of(std::string_view(" \t\r\n\0", 5));
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(std::string_view(" \t\r\n\0", 5));
  return std::string(text.substr(first, last - first + 1));
}

// The TIFF structure of an EXIF segment, read with bounds checks.
class TTiff {
public:
  // The header is eight bytes: the byte order twice, the number 42 and the offset of the first
  // directory. FBig has to be set before U16(2) is called, as that read already follows it: 49 49
  // 2A 00 and 4D 4D 00 2A both give 42.
  explicit TTiff(TBytes tiff) : FData(tiff) {
    if (tiff.size() < 8) return;
    FBig = tiff[0] == 'M' && tiff[1] == 'M';
    FValid = (FBig || (tiff[0] == 'I' && tiff[1] == 'I')) && U16(2) == 42;
  }
  bool Valid() const { return FValid; }
  std::uint32_t First() const { return U32(4); }

  // Calls `entry(tag, type, count, valueAt)` for each entry of the directory.
  template <typename TEntry>
  void ForEach(std::uint32_t directory, TEntry entry) const {
    if (!Has(directory, 2)) return;
    const std::uint32_t count = U16(directory);
    // The count comes from the file and may promise more entries than there are, so each 12-byte
    // entry is checked and the walk ends at the first that does not fit.
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = directory + 2 + std::size_t{i} * 12;
      if (!Has(at, 12)) return;
      // The last argument is the position of the entry's four-byte value field, not the value:
      // only the type tells how to read it.
      entry(U16(at), U16(at + 2), U32(at + 4), at + 8);
    }
  }

  // Types 2 (ASCII) and 7 (undefined) have one byte per item, so `count` is also the length in
  // bytes.
  std::string Text(std::uint32_t type, std::uint32_t count, std::size_t valueAt) const {
    if (type != 2 && type != 7) return {};
    // Up to four bytes stand in the entry itself; for longer text the field holds its offset from
    // the start of the TIFF data.
    const std::size_t at = count <= 4 ? valueAt : U32(valueAt);
    if (!Has(at, count)) return {};
    return Trimmed(AsText(FData.subspan(at, count)));
  }
  // A type 3 value fills only the first two bytes of its field. Read as 32 bits in a big-endian
  // file, an orientation of 6 would become 393216.
  std::uint32_t Number(std::uint32_t type, std::size_t valueAt) const {
    return type == 3 ? U16(valueAt) : type == 4 ? U32(valueAt) : 0;
  }

private:
  // Subtracting instead of adding keeps a huge count from wrapping round: with 12 bytes, at 10 and
  // count 3, the test is 3 <= 2 and fails.
  bool Has(std::size_t at, std::size_t count) const { return at <= FData.size() && count <= FData.size() - at; }
  // Outside the data the result is 0, which callers see as a missing value; U32 does the same.
  std::uint32_t U16(std::size_t at) const {
    if (!Has(at, 2)) return 0;
    return FBig ? BigEndian16(FData, at) : LittleEndian16(FData, at);
  }
  std::uint32_t U32(std::size_t at) const {
    if (!Has(at, 4)) return 0;
    return FBig ? BigEndian32(FData, at) : LittleEndian32(FData, at);
  }

  TBytes FData;
  bool FBig = false;
  bool FValid = false;
};

// The three captions are kept apart so that their rank in Finished decides, not the order in which
// the segments stand in the file.
struct TFound {
  TPictureFacts Facts;
  int Orientation = 1;
  std::string ExifCaption, XmpCaption, IptcCaption;
  std::string Make, Model, Original, Offset;
};

// Takes two walks: the first directory gives caption, camera and orientation, and also the offset
// (0x8769) of the second, which holds the time and its offset from UTC.
void ReadExif(TBytes tiffBytes, TFound& found) {
  const TTiff tiff(tiffBytes);
  if (!tiff.Valid()) return;
  std::uint32_t exifDirectory = 0;
  tiff.ForEach(tiff.First(), [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::size_t at) {
    switch (tag) {
      case 0x010E: found.ExifCaption = tiff.Text(type, count, at); break;
      case 0x010F: found.Make = tiff.Text(type, count, at); break;
      case 0x0110: found.Model = tiff.Text(type, count, at); break;
      case 0x0112: found.Orientation = static_cast<int>(tiff.Number(type, at)); break;
      case 0x8769: exifDirectory = tiff.Number(type, at); break;
      default: break;
    }
  });
  // Still 0 when the tag was absent or had a type that Number does not read.
  if (exifDirectory == 0) return;
  tiff.ForEach(exifDirectory, [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::size_t at) {
    if (tag == 0x9003) found.Original = tiff.Text(type, count, at);
    if (tag == 0x9011) found.Offset = tiff.Text(type, count, at);
  });
}

// XML text with its five entities and numeric references decoded.
std::string XmlText(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const auto amp = text.find('&');
    // Without an ampersand substr takes all that is left, and the loop ends below.
    out += text.substr(0, amp);
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp);
    const auto semicolon = text.find(';');
    // The longest references for a valid code, such as "&#x10FFFF;", have their semicolon at index
    // 9. With none that near, the ampersand is taken literally, as in "R&D", and the scan goes on
    // right after it.
    if (semicolon == std::string_view::npos || semicolon > 10) {
      out += '&';
      text.remove_prefix(1);
      continue;
    }
    // A copy of its own, because strtoul needs a terminating NUL that a view into the text does
    // not have.
    const std::string name(text.substr(1, semicolon - 1));
    // Passed before the reference is decoded, so that the `continue` for a bad code cannot meet
    // the same reference again.
    text.remove_prefix(semicolon + 1);
    if (name == "amp")
      out += '&';
    else if (name == "lt")
      out += '<';
    else if (name == "gt")
      out += '>';
    else if (name == "quot")
      out += '"';
    else if (name == "apos")
      out += '\'';
    else if (name.size() > 1 && name[0] == '#') {
      // "&#233;" skips one character and reads base 10, "&#xE9;" skips two and reads base 16; both
      // give 233.
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
      // 0 is also what strtoul returns when there are no digits, and a number too big for it comes
      // back as the largest unsigned long, so both are dropped here.
      if (code == 0 || code > 0x10FFFF) continue;
      AppendUtf8(out, static_cast<std::uint32_t>(code));
    }
  }
  return out;
}

// dc:description holds its text in languages, each an rdf:li; the first is
// the default one.
void ReadXmp(std::string_view xmp, TFound& found) {
  // A plain text search, not an XML parser: the tag is left open because attributes may follow its
  // name, and the prefixes must be spelled exactly like this.
  const auto start = xmp.find("<dc:description");
  if (start == std::string_view::npos) return;
  const auto end = xmp.find("</dc:description>", start);
  if (end == std::string_view::npos) return;
  const std::string_view description = xmp.substr(start, end - start);
  const auto item = description.find("<rdf:li");
  if (item == std::string_view::npos) return;
  const auto open = description.find('>', item);
  const auto close = description.find("</rdf:li>", item);
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return;
  // Decoded before trimming, so that blanks written as references, such as "&#10;", are also cut
  // from the ends.
  found.XmpCaption = Trimmed(XmlText(description.substr(open + 1, close - open - 1)));
}

// IPTC datasets: 0x1C, record, dataset, a 16-bit size; Caption-Abstract is 2:120.
void ReadIptc(TBytes iptc, TFound& found) {
  std::size_t at = 0;
  while (at + 5 <= iptc.size() && iptc[at] == 0x1C) {
    // For 1C 02 78 00 05 the size is 5: the text starts five bytes in and the next dataset ten
    // bytes in.
    const std::uint32_t size = BigEndian16(iptc, at + 3);
    // A set top bit marks an extended dataset, whose size field has another form, so the walk ends
    // there.
    if ((size & 0x8000) != 0 || at + 5 + size > iptc.size()) return;
    if (iptc[at + 1] == 2 && iptc[at + 2] == 120) {
      found.IptcCaption = Trimmed(AsText(iptc.subspan(at + 5, size)));
      return;
    }
    at += 5 + size;
  }
}

// Photoshop's image resources: "8BIM", an id, a padded Pascal name, a size
// and the data, padded to even; the IPTC block is resource 0x0404.
void ReadPhotoshop(TBytes resources, TFound& found) {
  std::size_t at = 0;
  // Twelve bytes are the least a resource takes before its data: signature 4, id 2, empty name 2,
  // size 4.
  while (at + 12 <= resources.size() && StartsWith(resources.subspan(at), "8BIM")) {
    const std::uint32_t id = BigEndian16(resources, at + 4);
    // The length byte counts towards the padding: an empty name takes 1 + 0, padded to 2, and a
    // name of three characters takes exactly 4.
    std::size_t name = 1 + resources[at + 6];
    name += name % 2;
    const std::size_t sizeAt = at + 6 + name;
    if (sizeAt + 4 > resources.size()) return;
    const std::uint32_t size = BigEndian32(resources, sizeAt);
    // The size is a full 32-bit number from the file, so it is compared with what remains instead
    // of being added to the position.
    if (size > resources.size() - sizeAt - 4) return;
    if (id == 0x0404) return ReadIptc(resources.subspan(sizeAt + 4, size), found);
    at = sizeAt + 4 + size + size % 2;
  }
}

// The codes C0 to CF start a frame, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// conditioning), which carry no picture size.
bool IsFrameHeader(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

void ReadJpeg(TBytes jpeg, TFound& found) {
  // The lengths are spelled out so that the closing NULs belong to the signatures and are skipped
  // with them.
  constexpr std::string_view Exif("Exif\0\0", 6), Xmp("http://ns.adobe.com/xap/1.0/\0", 29),
      Photoshop("Photoshop 3.0\0", 14);
  // Starts behind the two bytes of the start marker, which the caller has already matched.
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF) return;
    const std::uint8_t code = jpeg[at + 1];
    if (code == 0xFF) {  // fill
      ++at;
      continue;
    }
    // At the end of the image or the start of a scan the walk is over: compressed data follows a
    // scan header, not a chain of segments.
    if (code == 0xD9 || code == 0xDA) return;
    // These markers stand alone; reading a length after them would take the next marker for a
    // number.
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
      at += 2;
      continue;
    }
    const std::uint32_t length = BigEndian16(jpeg, at + 2);
    // The length counts its own two bytes but not the marker. A length of 17 means 15 bytes of
    // payload and the next marker 19 bytes on.
    if (length < 2 || at + 2 + length > jpeg.size()) return;
    const TBytes payload = jpeg.subspan(at + 4, length - 2);
    if (code == 0xE1 && StartsWith(payload, Exif)) ReadExif(payload.subspan(Exif.size()), found);
    if (code == 0xE1 && StartsWith(payload, Xmp)) ReadXmp(AsText(payload.subspan(Xmp.size())), found);
    if (code == 0xED && StartsWith(payload, Photoshop)) ReadPhotoshop(payload.subspan(Photoshop.size()), found);
    // A frame header gives the sample precision in one byte, then the height before the width.
    if (IsFrameHeader(code) && payload.size() >= 5) {
      found.Facts.Height = static_cast<int>(BigEndian16(payload, 1));
      found.Facts.Width = static_cast<int>(BigEndian16(payload, 3));
    }
    at += 2 + length;
  }
}

void ReadOtherSize(TBytes b, TFound& found) {
  TPictureFacts& facts = found.Facts;
  if (StartsWith(b, "\x89PNG\r\n\x1a\n") && b.size() >= 24 && StartsWith(b.subspan(12), "IHDR")) {
    // PNG sizes are unsigned 32-bit numbers; capping them at the largest int keeps the cast from
    // turning negative.
    facts.Width = static_cast<int>(std::min<std::uint32_t>(BigEndian32(b, 16), 0x7FFFFFFF));
    facts.Height = static_cast<int>(std::min<std::uint32_t>(BigEndian32(b, 20), 0x7FFFFFFF));
  } else if (StartsWith(b, "GIF8") && b.size() >= 10) {
    facts.Width = static_cast<int>(LittleEndian16(b, 6));
    facts.Height = static_cast<int>(LittleEndian16(b, 8));
  } else if (StartsWith(b, "BM") && b.size() >= 26) {
    // The header's own size tells its form: the 12-byte one has 16-bit sides, the others are read
    // with 32-bit sides.
    if (LittleEndian32(b, 14) == 12) {
      facts.Width = static_cast<int>(LittleEndian16(b, 18));
      facts.Height = static_cast<int>(LittleEndian16(b, 20));
    } else {
      facts.Width = std::abs(static_cast<int>(LittleEndian32(b, 18)));
      // A negative height says that the rows are stored top down; only the magnitude is the size.
      facts.Height = std::abs(static_cast<int>(LittleEndian32(b, 22)));
    }
  }
}

// "2026:07:14 09:30:00" as "2026-07-14 09:30"; nothing for any other form.
std::string TakenAt(const std::string& original, const std::string& offset) {
  // 'd' stands for any digit and the rest must match exactly. Only the form is tested here;
  // TakenSeconds checks the ranges of month and day.
  constexpr std::string_view Form = "dddd:dd:dd dd:dd";
  if (original.size() < Form.size()) return {};
  for (std::size_t i = 0; i < Form.size(); ++i) {
    const char c = original[i];
    if (Form[i] == 'd' ? (c < '0' || c > '9') : c != Form[i]) return {};
  }
  std::string taken = original.substr(0, Form.size());
  taken[4] = taken[7] = '-';
  // Tests length, sign and colon only; an offset of another form is dropped and the time kept
  // without it.
  const bool offsetForm = offset.size() == 6 && (offset[0] == '+' || offset[0] == '-') && offset[3] == ':';
  return offsetForm ? taken + " " + offset : taken;
}

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so that a leap day is the last of its year and shifts no month.
  // January and February therefore belong to the year before.
  year -= month <= 2;
  // Division truncates towards zero, so negative years are moved down first: year -1 lands in era
  // -1, not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // From March on, each five months have 153 days, which this division spreads over the months.
  // For 14 July: (153 * 4 + 2) / 5 = 122, plus 13, is day 135.
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 2026-07-14: 5 * 146097 + 9631 - 719468 = 20648.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The caller must have checked the range with AllDigits; nothing is tested here.
int Digits(const std::string& text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

bool AllDigits(const std::string& text, std::size_t at, std::size_t count) {
  if (text.size() < at + count) return false;
  for (std::size_t i = at; i < at + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

// The display form "2026-07-14 09:30[ +02:00]" as one moment.
std::optional<std::int64_t> TakenSeconds(const TPictureFacts& facts) {
  const std::string& taken = facts.Taken;
  if (!AllDigits(taken, 0, 4) || !AllDigits(taken, 5, 2) || !AllDigits(taken, 8, 2) || !AllDigits(taken, 11, 2) ||
      !AllDigits(taken, 14, 2))
    return std::nullopt;
  const int month = Digits(taken, 5, 2);
  const int day = Digits(taken, 8, 2);
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::int64_t seconds = DaysFromCivil(Digits(taken, 0, 4), static_cast<unsigned>(month), static_cast<unsigned>(day));
  // 2026-07-14 09:30 gives 20648 * 86400 + 34200 = 1784021400.
  seconds = seconds * 86400 + Digits(taken, 11, 2) * 3600 + Digits(taken, 14, 2) * 60;
  // 23 is the 16 characters of date and time, a blank and the six of the offset; the sign stands
  // at 17.
  if (taken.size() == 23 && AllDigits(taken, 18, 2) && AllDigits(taken, 21, 2)) {
    const int offset = Digits(taken, 18, 2) * 3600 + Digits(taken, 21, 2) * 60;
    // Local time minus its offset is UTC: 09:30 +02:00 becomes 07:30, and 09:30 -05:00 becomes
    // 14:30.
    seconds -= taken[17] == '-' ? -offset : offset;
  }
  return seconds;
}

namespace {

// Ignores case and compares only the beginning; what follows the word in the text is not looked
// at. tolower needs the cast, as a negative char is outside its domain.
bool StartsWithWord(std::string_view text, std::string_view word) {
  if (word.empty() || text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

// Models often repeat the make ("Canon" "Canon EOS R5"), or its first word
// ("NIKON CORPORATION" "NIKON Z 6").
std::string CameraOf(const std::string& make, const std::string& model) {
  if (model.empty()) return make;
  // Without a blank, find returns npos and the whole make is the first word.
  const std::string_view firstWord = std::string_view(make).substr(0, make.find(' '));
  if (make.empty() || StartsWithWord(model, firstWord)) return model;
  return make + " " + model;
}

bool Said(const std::string& text) { return !text.empty(); }

TPictureFacts Finished(const TFound& found) {
  TPictureFacts facts = found.Facts;
  if (facts.Width <= 0 || facts.Height <= 0) facts.Width = facts.Height = 0;  // a JPEG whose height comes later
  // Orientations 5 to 8 turn the picture by a quarter: 4000 x 3000 stored with 6 is shown as 3000
  // x 4000.
  if (found.Orientation >= 5 && found.Orientation <= 8) std::swap(facts.Width, facts.Height);
  facts.Caption = Said(found.ExifCaption)  ? found.ExifCaption
                  : Said(found.XmpCaption) ? found.XmpCaption
                                           : found.IptcCaption;
  facts.Taken = TakenAt(found.Original, found.Offset);
  facts.Camera = CameraOf(found.Make, found.Model);
  return facts;
}

// A text a file's own tag gives stands where its EXIF said nothing.
void TakeTag(std::string& found, const std::string& tag) {
  if (found.empty()) found = tag;
}

TPictureFacts FactsOfEmbedded(const TEmbeddedFacts& embedded) {
  TFound found;
  found.Facts.Width = embedded.Width;
  found.Facts.Height = embedded.Height;
  if (!embedded.Exif.empty()) ReadExif(embedded.Exif, found);
  if (!embedded.Xmp.empty()) ReadXmp(embedded.Xmp, found);
  // Trimmed before it is offered, so that a tag of nothing but padding counts as empty. The blocks
  // were read first, since TakeTag only fills gaps.
  TakeTag(found.ExifCaption, Trimmed(embedded.Description));
  TakeTag(found.Make, Trimmed(embedded.Make));
  TakeTag(found.Model, Trimmed(embedded.Model));
  TakeTag(found.Original, Trimmed(embedded.Original));
  TakeTag(found.Offset, Trimmed(embedded.Offset));
  // 1 is also the value for "not turned", so it does not displace an orientation that the EXIF
  // block gave.
  if (embedded.Orientation != 1) found.Orientation = embedded.Orientation;
  // Must come last, to overrule both sources of the orientation; Finished then leaves the sides as
  // they are.
  if (embedded.Upright) found.Orientation = 1;
  return Finished(found);
}

// The kinds whose facts lie in the file's first bytes.
bool FactsAtTheStart(TBytes start) {
  return StartsWith(start, "\xFF\xD8") || StartsWith(start, "\x89PNG") || StartsWith(start, "GIF8") ||
         StartsWith(start, "BM");
}

}  // namespace

TPictureFacts PictureFactsOf(std::span<const std::uint8_t> start) {
  TFound found;
  // Any start that is not a JPEG's goes to ReadOtherSize, which leaves the size at 0 when it knows
  // no signature.
  if (StartsWith(start, "\xFF\xD8"))
    ReadJpeg(start, found);
  else
    ReadOtherSize(start, found);
  return Finished(found);
}

TPictureFacts ReadPictureFacts(int file) {
  std::vector<std::uint8_t> start(PictureFactsBytes);
  std::size_t read = 0;
  while (read < start.size()) {
    const ssize_t got = pread(file, start.data() + read, start.size() - read, static_cast<off_t>(read));
    // pread may give fewer bytes than asked, hence the loop. The end of the file and an error both
    // end it, and what was read until then is still used.
    if (got <= 0) break;
    read += static_cast<std::size_t>(got);
  }
  // Only the bytes read: the rest of the vector is zeros that are not in the file.
  const std::span<const std::uint8_t> bytes(start.data(), read);
  if (!FactsAtTheStart(bytes))
    if (const std::optional<TEmbeddedFacts> embedded = EmbeddedFactsOf(file)) return FactsOfEmbedded(*embedded);
  return PictureFactsOf(bytes);
}
