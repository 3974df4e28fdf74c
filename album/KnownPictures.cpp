/*
 * Gathers what is known of a picture file and keeps it in a compact list that can be searched by
 * stamp and turned into words of a text line and back. ReadKnownPicture asks the file itself; Add
 * packs a picture into an entry of fixed size, its texts run together in FTexts, and At unpacks
 * it. AppendWords writes a picture's words, and AddWords parses them and ends in Add. Find
 * searches by halves, so Seal must run after the last Add and before the first Find.
 */
#include "album/KnownPictures.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "album/RecordWords.h"
#include "album/WebExtras.h"

namespace {

// Indexed by the value of TPictureKind in both directions, so the order must be that of the enum.
// A word changed here makes AddWords refuse lines written with the old one.
constexpr std::string_view KindWords[] = {"jpeg", "bmp", "gif", "png", "heif", "avif", "webp", "tiff", "other"};

bool SameFacts(const TPictureFacts& a, const TPictureFacts& b) {
  return a.Width == b.Width && a.Height == b.Height && a.Caption == b.Caption && a.Taken == b.Taken &&
         a.Camera == b.Camera;
}

bool SameMetadata(const TPictureMetadata& a, const TPictureMetadata& b) {
  return a.Cleanable == b.Cleanable && a.Location == b.Location && a.DateTaken == b.DateTaken &&
         a.Orientation == b.Orientation && a.ColourProfile == b.ColourProfile && a.Copyright == b.Copyright &&
         a.Camera == b.Camera;
}

// One flag to a bit, in the order MetadataOf takes them apart: Cleanable and DateTaken alone give
// 1 + 4 = 5, all seven give 127.
std::uint8_t MetadataBits(const TPictureMetadata& m) {
  return static_cast<std::uint8_t>(m.Cleanable | m.Location << 1 | m.DateTaken << 2 | m.Orientation << 3 |
                                   m.ColourProfile << 4 | m.Copyright << 5 | m.Camera << 6);
}

TPictureMetadata MetadataOf(std::uint8_t bits) {
  // Filled by position, so this leans on the order in which TPictureMetadata declares its fields.
  return {(bits & 1) != 0,  (bits & 2) != 0,  (bits & 4) != 0, (bits & 8) != 0,
          (bits & 16) != 0, (bits & 32) != 0, (bits & 64) != 0};
}

// Seal sorts by this order and Find searches by it; the two must go on sharing it.
bool StampLess(const TFileStamp& a, const TFileStamp& b) {
  if (a.File != b.File) return a.File < b.File;
  if (a.Size != b.Size) return a.Size < b.Size;
  return a.Modified < b.Modified;
}

// ---- the words of a line ----------------------------------------------------

void PutNumber(std::string& line, std::int64_t value) {
  // The longest 64-bit number, the lowest, takes 20 characters, so to_chars cannot run out of room
  // and its error is not looked at.
  char text[24];
  line.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Writes the text as a single word: blanks, control bytes and "%" become "%" and two hex digits,
// so "a b%" gives "a%20b%25". An empty text is "-", which is why a text that is just "-" must be
// written "%2D". Bytes from 0x80 up go through as they are.
void PutText(std::string& line, std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  if (text.empty() || text == "-") {
    line += text.empty() ? "-" : "%2D";
    return;
  }
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would otherwise be negative, count as below a
    // blank and give a negative index into Hex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == '%' || byte == 0x7F) {
      line += '%';
      line += Hex[byte >> 4];
      line += Hex[byte & 15];
    } else {
      line += c;
    }
  }
}

// Two slots give "240:240x160,480:480x320", box first; a box of 0 marks an empty slot, and "-"
// stands for no thumbnails.
void PutThumbnails(std::string& line, const std::array<TKnownThumbnail, 2>& thumbnails) {
  bool any = false;
  for (const TKnownThumbnail& thumbnail : thumbnails) {
    if (thumbnail.Box == 0) continue;
    if (any) line += ',';
    any = true;
    PutNumber(line, thumbnail.Box);
    line += ':';
    PutNumber(line, thumbnail.Size.Width);
    line += 'x';
    PutNumber(line, thumbnail.Size.Height);
  }
  if (!any) line += '-';
}

// Takes upper-case digits only, as PutText writes them.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseText(std::string_view word, std::string& text) {
  text.clear();
  if (word == "-") return true;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      text += word[i];
      continue;
    }
    // Both digits must be there: in "%41" the last index is 2 and passes, while "%4" is refused.
    if (i + 2 >= word.size()) return false;
    const int high = HexDigit(word[i + 1]), low = HexDigit(word[i + 2]);
    if (high < 0 || low < 0) return false;
    text += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Zero is accepted, a negative number is not. A refused size may be half filled, so callers must
// drop it.
bool ParseSize(std::string_view width, std::string_view height, TPictureSize& size) {
  return ParseRecordNumber(width, size.Width) && ParseRecordNumber(height, size.Height) && size.Width >= 0 &&
         size.Height >= 0;
}

bool ParseThumbnails(std::string_view word, std::array<TKnownThumbnail, 2>& thumbnails) {
  if (word == "-") return true;
  std::size_t slot = 0;
  while (!word.empty()) {
    const std::size_t comma = word.find(',');
    const std::string_view one = word.substr(0, comma);
    word = comma == std::string_view::npos ? std::string_view() : word.substr(comma + 1);
    const std::size_t colon = one.find(':'), by = one.find('x');
    // The slot is checked before it is used, so a third thumbnail is refused. In "240:240x160" the
    // colon is at 3 and the x at 7: the width is the 3 characters from 4, the height starts at 8.
    if (slot == thumbnails.size() || colon == std::string_view::npos || by == std::string_view::npos || by < colon)
      return false;
    TKnownThumbnail& thumbnail = thumbnails[slot++];
    // A box of 0 would read as an empty slot, so it is refused.
    if (!ParseRecordNumber(one.substr(0, colon), thumbnail.Box) || thumbnail.Box <= 0 ||
        !ParseSize(one.substr(colon + 1, by - colon - 1), one.substr(by + 1), thumbnail.Size))
      return false;
  }
  return true;
}

}  // namespace

std::optional<TPictureSize> TKnownPicture::ThumbnailSize(int box) const {
  for (const TKnownThumbnail& thumbnail : Thumbnails)
    if (thumbnail.Box == box) return thumbnail.Size;
  return std::nullopt;
}

// A box keeps the slot it has, else takes the first empty one, else the last: with 240 and 480
// held, noting 320 replaces 480. Without a size the box's slot is emptied.
void TKnownPicture::NoteThumbnail(int box, const std::optional<TPictureSize>& size) {
  TKnownThumbnail* slot = nullptr;
  for (TKnownThumbnail& thumbnail : Thumbnails)
    if (thumbnail.Box == box) slot = &thumbnail;
  if (!size) {
    if (slot != nullptr) *slot = {};
    return;
  }
  for (TKnownThumbnail& thumbnail : Thumbnails)
    if (slot == nullptr && thumbnail.Box == 0) slot = &thumbnail;
  if (slot == nullptr) slot = &Thumbnails.back();
  *slot = {box, *size};
}

bool TKnownPicture::operator==(const TKnownPicture& other) const {
  return Stamp == other.Stamp && Kind == other.Kind && Size == other.Size && SameMetadata(Metadata, other.Metadata) &&
         SameFacts(Facts, other.Facts) && Thumbnails == other.Thumbnails;
}

std::optional<TKnownPicture> ReadKnownPicture(int file, const struct stat& info) {
  TKnownPicture picture;
  // The stamp is made from the caller's status, which must be that of the open file.
  picture.Stamp = TFileStamp::Of(info);
  try {
    picture.Kind = PictureKindOf(file);
  } catch (const std::exception&) {
    // Without a kind there is nothing to tell, so there is no picture; a size that cannot be read,
    // below, only leaves Size empty.
    return std::nullopt;
  }
  // A file of another kind is still an answer, with its stamp and kind alone.
  if (picture.Kind == TPictureKind::Other) return picture;
  // A picture that browsers do not show goes in as a web copy whatever its
  // size (WebExtras.h): its size is not read.
  if (TakesWebCopy(picture.Kind) && BrowsersShow(picture.Kind)) {
    try {
      picture.Size = PictureSizeOf(file, picture.Kind);
    } catch (const std::exception&) {
      picture.Size.reset();
    }
  }
  picture.Metadata = PictureMetadataOf(file, picture.Kind);
  picture.Facts = ReadPictureFacts(file);
  return picture;
}

void TKnownPictures::Add(const TKnownPicture& picture) {
  const TPictureFacts& facts = picture.Facts;
  // TextAt is taken before the texts are appended. With 100 bytes in FTexts and texts of 5, 19 and
  // 8 bytes, the caption is at 100, Taken at 105 and Camera at 124. The offsets have 32 bits,
  // which bounds the length of all texts together.
  TEntry entry{picture.Stamp,
               static_cast<std::uint8_t>(picture.Kind),
               MetadataBits(picture.Metadata),
               picture.Size.has_value(),
               picture.Size.value_or(TPictureSize{}),
               {facts.Width, facts.Height},
               picture.Thumbnails,
               static_cast<std::uint32_t>(FTexts.size()),
               static_cast<std::uint32_t>(facts.Caption.size()),
               static_cast<std::uint32_t>(facts.Taken.size()),
               static_cast<std::uint32_t>(facts.Camera.size())};
  // The same order as in At, which finds each text by adding up the sizes before it.
  FTexts += facts.Caption;
  FTexts += facts.Taken;
  FTexts += facts.Camera;
  FEntries.push_back(entry);
}

TKnownPicture TKnownPictures::At(std::size_t i) const {
  const TEntry& entry = FEntries[i];
  TKnownPicture picture;
  picture.Stamp = entry.Stamp;
  picture.Kind = static_cast<TPictureKind>(entry.Kind);
  // Add stores an unknown size as a default one, so the flag decides, not the numbers.
  if (entry.SizeKnown) picture.Size = entry.Size;
  picture.Metadata = MetadataOf(entry.Metadata);
  picture.Thumbnails = entry.Thumbnails;
  const std::string_view texts(FTexts);
  std::size_t at = entry.TextAt;
  picture.Facts.Width = entry.Shown.Width;
  picture.Facts.Height = entry.Shown.Height;
  picture.Facts.Caption = texts.substr(at, entry.CaptionSize);
  at += entry.CaptionSize;
  picture.Facts.Taken = texts.substr(at, entry.TakenSize);
  at += entry.TakenSize;
  picture.Facts.Camera = texts.substr(at, entry.CameraSize);
  return picture;
}

// Lends the entry's slots to an empty picture to use its slot rule, without unpacking the texts.
// The stamp is not touched, so a sealed list stays in order; an index from before Seal may mean
// another entry after it.
void TKnownPictures::NoteThumbnail(std::size_t i, int box, const std::optional<TPictureSize>& size) {
  TKnownPicture picture;
  picture.Thumbnails = FEntries[i].Thumbnails;
  picture.NoteThumbnail(box, size);
  FEntries[i].Thumbnails = picture.Thumbnails;
}

void TKnownPictures::Seal() {
  // The sort must be stable: equal stamps keep the order they were added in, which makes the last
  // of a run the latest.
  std::stable_sort(FEntries.begin(), FEntries.end(),
                   [](const TEntry& a, const TEntry& b) { return StampLess(a.Stamp, b.Stamp); });
  // The later of equal stamps is the one kept: the last of each run.
  std::size_t kept = 0;
  // Works in place, as kept never passes i. Stamps A, A, B keep the second A and B. The texts of
  // dropped entries stay in FTexts, since the offsets of the others count from its start.
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (i + 1 == FEntries.size() || FEntries[i].Stamp != FEntries[i + 1].Stamp) FEntries[kept++] = FEntries[i];
  FEntries.resize(kept);
}

std::optional<TKnownPicture> TKnownPictures::Find(const TFileStamp& stamp) const {
  if (!stamp.Known()) return std::nullopt;
  const auto found =
      std::lower_bound(FEntries.begin(), FEntries.end(), stamp,
                       [](const TEntry& entry, const TFileStamp& s) { return StampLess(entry.Stamp, s); });
  // lower_bound gives the first entry not below the stamp, which may be another file's, so
  // equality is still to be checked.
  if (found == FEntries.end() || found->Stamp != stamp) return std::nullopt;
  return At(static_cast<std::size_t>(found - FEntries.begin()));
}

// Writes ten words in the order AddWords reads them, such as "jpeg 4000 3000 5 240:240x180 4000
// 3000 - - -". The stamp is not among them; the caller hands it to AddWords apart.
void TKnownPictures::AppendWords(std::string& line, const TKnownPicture& picture) {
  line += KindWords[static_cast<std::size_t>(picture.Kind)];
  line += ' ';
  if (picture.Size) {
    PutNumber(line, picture.Size->Width);
    line += ' ';
    PutNumber(line, picture.Size->Height);
  } else {
    // Two dashes, so that the words after them keep their places.
    line += "- -";
  }
  line += ' ';
  PutNumber(line, MetadataBits(picture.Metadata));
  line += ' ';
  PutThumbnails(line, picture.Thumbnails);
  line += ' ';
  PutNumber(line, picture.Facts.Width);
  line += ' ';
  PutNumber(line, picture.Facts.Height);
  line += ' ';
  PutText(line, picture.Facts.Taken);
  line += ' ';
  PutText(line, picture.Facts.Camera);
  line += ' ';
  PutText(line, picture.Facts.Caption);
}

// Parses into a picture of its own and calls Add only at the end, so refused words leave the list
// as it was.
bool TKnownPictures::AddWords(const TFileStamp& stamp, std::string_view words) {
  TRecordWords read(words);
  TKnownPicture picture;
  picture.Stamp = stamp;
  const std::string_view kind = read.Next();
  const auto* known = std::find(std::begin(KindWords), std::end(KindWords), kind);
  if (known == std::end(KindWords)) return false;
  picture.Kind = static_cast<TPictureKind>(known - std::begin(KindWords));
  const std::string_view width = read.Next(), height = read.Next();
  if (width != "-" || height != "-") {
    TPictureSize size;
    if (!ParseSize(width, height, size)) return false;
    picture.Size = size;
  }
  unsigned bits = 0;
  // 127 is all seven flags set; a higher number would hold bits that MetadataOf drops.
  if (!ParseRecordNumber(read.Next(), bits) || bits > 127) return false;
  picture.Metadata = MetadataOf(static_cast<std::uint8_t>(bits));
  TPictureSize shown;
  if (!ParseThumbnails(read.Next(), picture.Thumbnails)) return false;
  // Taken one by one into variables, because the order in which a call's arguments are evaluated
  // is not fixed, and width and height could change places.
  const std::string_view shownWidth = read.Next(), shownHeight = read.Next();
  if (!ParseSize(shownWidth, shownHeight, shown)) return false;
  picture.Facts.Width = shown.Width;
  picture.Facts.Height = shown.Height;
  const std::string_view taken = read.Next(), camera = read.Next(), caption = read.Next();
  if (read.Over() || !read.AtEnd() || !ParseText(taken, picture.Facts.Taken) ||
      !ParseText(camera, picture.Facts.Camera) || !ParseText(caption, picture.Facts.Caption))
    return false;
  Add(picture);
  return true;
}
