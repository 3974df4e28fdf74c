#pragma once
// The album's record of the files it wrote: one hidden text file in the album
// folder, so that a later run knows which files are its own without taking
// any page's word for it. A file is the album's only while it is still the
// very file recorded (device, inode, size, modification and change time) and
// belongs to the running user; anything else at an album name is the user's.
//
// The record holds names inside the album folder only, never a path outside
// it, so an album can be uploaded as it is. It is written as the run goes, a
// line per file once the file is complete, so a run stopped at any instant
// leaves a true record:
//
//   velumbra-record 2 <folder device> <folder inode>
//   <state> <dev> <inode> <size> <mtime> <ctime> <src dev> <src inode> <src size> <src mtime> <made> <digest> <name>
//   gone <name>
//   picture <dev> <inode> <size> <mtime> <what the album knows of it>
//
// <state> is "named" for a file under its album name, or "pending" for a
// complete file written just before it takes the name (its change time is
// "-": taking the name changes it); if the run dies between the two, the
// pending line still proves the file the album's. The picture ("src") a copy
// was made from is "-" for a page, and for a copy adopted from an album
// written before the record existed. <made> says how the file was made, one
// word: "copy" (a byte copy of an arrow or picture), "page", "index",
// "folder" (a folder of the album's, known by device and inode alone), or,
// for a file made from a picture with options, the options that made it
// ("thumb:240", "web:2048:85"; WebExtras.h). <digest> is the SHA-256 of a
// file the album generated (a page, the index, a thumbnail, a web copy), in
// hexadecimal, and "-" for a byte copy, whose bytes the kernel copied without
// passing them through the program, and for a folder. A picture line tells
// what a modern album read of one of its pictures, the picture known by its
// stamp (KnownPictures.h); a record that is not trusted tells nothing of its
// pictures either. A name is a name in the album
// folder or, for the files in a folder of the album's, "thumbs/<name>".
// Times are seconds and nanoseconds,
// "1765912345.123456789"; a name's bytes below "!", "%" and DEL are written
// as %XX. Later lines win. Empty lines are room the run made for its lines
// (see RecordWriter.h); a last line without its line break, or a part followed
// by nothing but empty lines, is a write the run did not finish and counts as
// absent.
//
// A record that is not a regular file of the running user, that cannot be
// read whole or is damaged is not trusted: the album counts as having none.
// A file is matched quickly by being the very file recorded (Match); one that
// a backup, a copy or a move gave another inode or change time is matched by
// its content (MatchByContent), also in a record written for another folder
// (the album folder was copied or moved, or its disk came back with another
// device number). On a file system that numbers its files anew at each mount
// (FAT, FUSE) files are matched without their device and inode.
#include <sys/stat.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Digest.h"
#include "base/FileIdentity.h"
#include "base/FolderHandle.h"

inline constexpr std::string_view RecordFileName = ".velumbra-record";

// A file as far as the record tells it apart: which file, its size and its
// modification time (nanoseconds since the epoch). Size -1: none.
struct TFileStamp {
  TFileIdentity File;
  std::int64_t Size = -1;
  std::int64_t Modified = 0;

  static TFileStamp Of(const struct stat& info);
  bool Known() const { return Size >= 0; }
  bool operator==(const TFileStamp&) const = default;
};

inline constexpr std::int64_t NoTime = INT64_MIN;

std::int64_t Nanoseconds(const struct timespec& time);

struct TRecordedFile;

// The picture a recorded copy was made from. It lies in its file's line, and
// is read there only: a byte copy has its picture's size and modification
// time, so the line holds no more of the picture than its device and inode;
// the few others (a thumbnail, a web copy) keep the picture's stamp apart.
class TRecordedSource {
public:
  bool Known() const;
  operator TFileStamp() const;  // NOLINT: it is that stamp
  friend bool operator==(const TRecordedSource& a, const TFileStamp& b) { return TFileStamp(a) == b; }

private:
  friend struct TRecordedFile;
  friend class TAlbumRecord;
  TRecordedSource() = default;
  TRecordedSource(const TRecordedSource&) = default;
  TRecordedSource& operator=(const TRecordedSource&) = default;
  // It is the first member of its line.
  const TRecordedFile& File() const;

  union {
    std::uint64_t Inode = 0;  // with its device among the pictures' devices
    const TFileStamp* Apart;  // with its stamp apart
  };
};

// What the record holds of a file, in 56 bytes with its name's place: a large
// album's record holds a few hundred thousand.
struct TRecordedFile {
  TRecordedSource Source;  // the picture a copy was made from
  // The file as written (TAlbumRecord::WrittenOf): its device by its number
  // in the record, its inode, size and times.
  std::uint64_t WrittenInode = 0;
  std::int64_t WrittenSize = -1;
  std::int64_t WrittenModified = 0;
  std::int64_t Changed = NoTime;  // NoTime while pending
  std::uint32_t Digest = 0;       // of a generated file's bytes: TAlbumRecord::DigestOf; 0 for none
  std::uint32_t NameAt = 0;       // the record's own: where its name lies
  std::uint16_t NameSize = 0;     // or PageName
  std::uint16_t Made = 0;         // TAlbumRecord::MadeOf tells the word
  std::uint16_t WrittenDevice = 0;
  // The picture's device: 0 for none, else its number among the pictures'
  // devices (TRecordedSource), or SourceApart.
  std::uint16_t SourceDevice : 14 = 0;
  std::uint16_t LineKind : 2 = 0;  // the record's own
  static constexpr std::uint16_t SourceApart = (1 << 14) - 1;
  // A page's name, page<n>.html, is held as its number n.
  static constexpr std::uint16_t PageName = UINT16_MAX;
  bool Pending() const { return Changed == NoTime; }
};

static_assert(sizeof(TRecordedFile) == 56);

inline const TRecordedFile& TRecordedSource::File() const { return *reinterpret_cast<const TRecordedFile*>(this); }

// How the album made a file it wrote; one word without spaces.
inline constexpr std::string_view MadeByCopy = "copy";
inline constexpr std::string_view MadeAsPage = "page";
inline constexpr std::string_view MadeAsIndex = "index";
// A folder of the album's (thumbs/): known by which file it is and when it
// was made, whatever its size and later times. Its line holds its birth time
// where the modification time of a file stands (0 where the file system does
// not tell it), so a folder made anew under a number the system gave out
// again is not taken for the album's.
inline constexpr std::string_view MadeAsFolder = "folder";
// Puts the folder's birth time (from statx of `name` at `at`, with the flags)
// in place of its modification time.
void UseBirthTime(int at, const char* name, int flags, struct stat& folder);

class TRecordLines;    // AlbumRecord.cpp
class TKnownPictures;  // KnownPictures.h
struct TKnownPicture;

enum class TRecordState {
  Absent,     // no record: an album from before the record, or none at all
  Trusted,    // read whole
  Untrusted,  // there, but not a record to go by (Problem() says why)
  Elsewhere,  // a true record, written for another folder
};

class TAlbumRecord {
public:
  TAlbumRecord() = default;
  // `picturesOnly`: for a look at what it knows of pictures alone; the
  // files' lines are passed over by their first word, and no file matches.
  explicit TAlbumRecord(const TFolderHandle& folder, bool picturesOnly = false);
  // Its lines point at their sources: moved whole, never copied.
  TAlbumRecord(const TAlbumRecord&) = delete;
  TAlbumRecord& operator=(const TAlbumRecord&) = delete;
  TAlbumRecord(TAlbumRecord&&) = default;
  TAlbumRecord& operator=(TAlbumRecord&&) = default;

  TRecordState State() const { return FState; }
  const std::string& Problem() const { return FProblem; }
  // The status of the entry at the record's name when the record was read
  // (Exists() false when there was none).
  bool Exists() const { return FExists; }
  const struct stat& Entry() const { return FEntry; }

  // What the record says of the file now at the name, when that file is still
  // the one recorded and the running user's; nullptr otherwise.
  const TRecordedFile* Match(std::string_view name, const struct stat& entry) const;
  // What the record says of the running user's regular file now at the name
  // when its content is the file recorded: a generated file of the recorded
  // size and digest (read through `digestOf`, only when the size fits), or a
  // byte copy of the recorded size and modification time to the nanosecond,
  // which cp -a, rsync -a, cp -al, tar and a move keep. Also for a record
  // written for another folder; nullptr otherwise.
  const TRecordedFile* MatchByContent(std::string_view name, const struct stat& entry,
                                      const std::function<std::optional<TDigestValue>()>& digestOf) const;
  // A folder of the album's by name, for a record written for another folder:
  // the folder was copied with the album.
  bool HasFolder(std::string_view name) const;
  // What the record knows of pictures, by their stamps; nullptr when the
  // record is not one to go by.
  const TKnownPictures* Pictures() const { return Usable() ? FPictures.get() : nullptr; }

  std::string_view MadeOf(const TRecordedFile& file) const { return FMadeWords[file.Made]; }
  const TDigestValue* DigestOf(const TRecordedFile& file) const {
    return file.Digest != 0 ? &FDigests[file.Digest - 1] : nullptr;
  }
  TFileStamp WrittenOf(const TRecordedFile& file) const {
    return {{FDevices[file.WrittenDevice], file.WrittenInode}, file.WrittenSize, file.WrittenModified};
  }

  // Every recorded name once, in name order.
  template <typename F>
  void ForEachName(F&& visit) const {
    for (std::size_t i = 0; i < FLines.size(); ++i)
      if (i == 0 || !SameName(FLines[i], FLines[i - 1])) visit(NameOf(FLines[i]).View());
  }

  // The lines the record holds: its header for the folder, and one for a file,
  // added to the end of `lines`.
  static std::string Header(const struct stat& folder);
  static void AppendNamedLine(std::string& lines, std::string_view name, const struct stat& written,
                              const TFileStamp& source, std::string_view made, const TDigestValue* digest);
  static void AppendPendingLine(std::string& lines, std::string_view name, const struct stat& written,
                                const TFileStamp& source, std::string_view made, const TDigestValue* digest);
  static void AppendGoneLine(std::string& lines, std::string_view name);
  static void AppendPictureLine(std::string& lines, const TKnownPicture& picture);

private:
  enum class TLineKind : std::uint8_t { Named, Pending, Gone };
  // 56 bytes. The names are kept in the order of their lines, so where a
  // name starts also tells which of two lines came first.
  struct TLine {
    TRecordedFile File;
    TLineKind Kind() const { return static_cast<TLineKind>(File.LineKind); }
    void SetKind(TLineKind kind) { File.LineKind = static_cast<std::uint16_t>(kind) & 3; }
  };

  void Read(const TFolderHandle& folder);
  bool Parse(TRecordLines& lines, const struct stat& folder);
  bool ParseLine(std::string_view text, TLine& line, std::string& name);
  bool ParseFields(std::string_view text, TLine& line, std::string& name);
  bool ParsePictureLine(std::string_view text);
  void TakePlaceOf(TLine& pending, TLine& named);
  void SetSource(TLine& line, const TFileStamp& source, const TFileStamp& written);
  std::uint16_t MadeIndex(std::string_view word);
  bool DeviceIndex(std::uint64_t device, std::uint16_t& index);
  void Untrust(std::string problem);
  void KeepLatest();
  std::pair<std::deque<TLine>::const_iterator, std::deque<TLine>::const_iterator> LinesOf(std::string_view name) const;
  bool Usable() const { return FState == TRecordState::Trusted || FState == TRecordState::Elsewhere; }
  // A line's name: a view of the names, or a page's name made where it is
  // asked for (a large album's record holds as many pages as copies).
  class TLineName {
  public:
    explicit TLineName(std::string_view stored) : FStored(stored) {}
    explicit TLineName(std::uint32_t page);
    std::string_view View() const { return FSize != 0 ? std::string_view(FPage, FSize) : FStored; }

  private:
    std::string_view FStored;
    char FPage[24];
    std::uint8_t FSize = 0;
  };
  static bool IsPage(const TLine& line) { return line.File.NameSize == TRecordedFile::PageName; }
  std::uint32_t PageOf(const TLine& line) const;
  TLineName NameOf(const TLine& line) const {
    if (IsPage(line)) return TLineName(PageOf(line));
    return TLineName(std::string_view(FNames).substr(line.File.NameAt, line.File.NameSize));
  }
  bool SameName(const TLine& a, const TLine& b) const;
  int CompareNames(const TLine& a, const TLine& b) const;
  int CompareName(const TLine& line, std::string_view name, std::optional<std::uint32_t> page) const;
  static int ComparePageWith(std::uint32_t page, std::string_view text);
  void AddName(TLine& line, const std::string& name);

  TRecordState FState = TRecordState::Absent;
  bool FByNameOnly = false;
  bool FPicturesOnly = false;
  std::string FProblem;
  bool FExists = false;
  struct stat FEntry {};
  std::string FNames;                       // every name, one after the other
  std::vector<std::string> FMadeWords{""};  // each made word once
  std::vector<std::uint64_t> FDevices;      // each device the written files are on, once
  std::deque<TDigestValue> FDigests;        // the lines' digests, apart: a copy's line has none
  std::deque<TFileStamp> FSources;          // the sources kept apart (TRecordedSource)
  // By name; per name the last named line, then a later pending one. In
  // pieces: a large record's lines grow without being moved to a larger
  // place, which would hold them twice for a moment.
  std::deque<TLine> FLines;
  // The picture lines, held apart from the files' lines.
  std::shared_ptr<TKnownPictures> FPictures;
};
