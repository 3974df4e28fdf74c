#pragma once
// What a modern album knows of a picture without reading it again: its kind
// by its first bytes, its size as stored, its metadata (what the survey
// reads, WebExtras.h), what its page tells (PictureFacts.h) and the sizes of
// the thumbnails made of it. The album's record keeps them (AlbumRecord.h),
// each under the picture's stamp: device, inode, size and modification time
// to the nanosecond. A picture whose stamp is the recorded one is not read;
// any change to the file gives it another stamp, and it is read anew.
//
// In the record, after "picture" and the stamp, one line holds
//
//   <kind> <width> <height> <metadata> <thumbnails> <shown width> <shown height> <taken> <camera> <caption>
//
// <kind> a word ("jpeg", "png", ..., "other"); <width> <height> the size as
// stored, "-" for a kind that takes no web copy or a header that does not
// read; <metadata> what ReadPictureMetadata found, one bit a fact;
// <thumbnails> "-" or "<box>:<width>x<height>" for each thumbnail made, with
// "," between; the shown size, 0 when not known; the texts escaped as the
// record's names are (bytes below "!", "%" and DEL as %XX), "-" when empty.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "album/AlbumRecord.h"
#include "imaging/BoxReducer.h"
#include "imaging/MetadataCleaner.h"
#include "imaging/PictureFacts.h"
#include "imaging/Thumbnailer.h"

struct TKnownThumbnail {
  int Box = 0;  // 0: none
  TPictureSize Size{};
  bool operator==(const TKnownThumbnail&) const = default;
};

struct TKnownPicture {
  TFileStamp Stamp;
  TPictureKind Kind = TPictureKind::Other;
  // As stored, of a kind a web copy can be made of and that browsers show;
  // none when its header does not read (a web copy of it then fails, naming
  // it).
  std::optional<TPictureSize> Size;
  TPictureMetadata Metadata{};
  TPictureFacts Facts;
  std::array<TKnownThumbnail, 2> Thumbnails{};

  std::optional<TPictureSize> ThumbnailSize(int box) const;
  // The thumbnail fitting in box as made or kept; none when it has none.
  void NoteThumbnail(int box, const std::optional<TPictureSize>& size);
  bool operator==(const TKnownPicture& other) const;
};

// Reads what the album asks of an open regular file with that status; none
// when its first bytes do not read (its copy then tells why).
std::optional<TKnownPicture> ReadKnownPicture(int file, const struct stat& info);

// Known pictures held compactly: a fixed part each and their texts one after
// the other, so that the facts of a hundred thousand pictures take a few
// megabytes.
class TKnownPictures {
public:
  void Add(const TKnownPicture& picture);
  std::size_t Count() const { return FEntries.size(); }
  TKnownPicture At(std::size_t i) const;
  const TFileStamp& StampAt(std::size_t i) const { return FEntries[i].Stamp; }
  void NoteThumbnail(std::size_t i, int box, const std::optional<TPictureSize>& size);

  // Orders them for Find; of two with the same stamp the later added stays.
  void Seal();
  std::optional<TKnownPicture> Find(const TFileStamp& stamp) const;

  // The words of a record's picture line after its stamp (above), and the
  // reverse; false for words that are not such a line.
  static void AppendWords(std::string& line, const TKnownPicture& picture);
  bool AddWords(const TFileStamp& stamp, std::string_view words);

private:
  struct TEntry {
    TFileStamp Stamp;
    std::uint8_t Kind;
    std::uint8_t Metadata;
    bool SizeKnown;
    TPictureSize Size;
    TPictureSize Shown;
    std::array<TKnownThumbnail, 2> Thumbnails;
    std::uint32_t TextAt;
    std::uint32_t CaptionSize, TakenSize, CameraSize;
  };

  std::vector<TEntry> FEntries;
  std::string FTexts;
};
