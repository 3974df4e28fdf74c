#include "album/AlbumRecord.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "album/KnownPictures.h"
#include "album/RecordWords.h"
#include "base/FileHandles.h"

namespace {

constexpr std::string_view Magic = "velumbra-record";
constexpr int Version = 2;
// A line is about a hundred bytes; this is room for millions of files.
constexpr off_t LargestRecord = off_t{1} << 30;
constexpr std::int64_t Billion = 1'000'000'000;

// File systems that number their files anew each time they are mounted: FAT
// and exFAT in the kernel, and FUSE file systems, which number files as they
// are looked up unless told otherwise. In a folder on one of them a file is
// known by its name, size and times alone.
constexpr long RenumberingFileSystems[] = {
    0x4d44,      // FAT (msdos, vfat)
    0x2011BAB0,  // exFAT
    0x65735546,  // FUSE
};

bool NumbersFilesAnew(int folder) {
  struct statfs info {};
  if (fstatfs(folder, &info) != 0) return false;
  for (const long type : RenumberingFileSystems)
    if (static_cast<long>(info.f_type) == type) return true;
  return false;
}

// ---- writing ----------------------------------------------------------------

// One line, put together in place: a large album writes a few hundred
// thousand lines, and building them piece by piece in a string cost more than
// the rest of the run. A name takes at most three bytes for each of its 255.
class TLineText {
public:
  // The room holds the longest line; the bound is said for the optimiser,
  // which cannot see it through the numbers' conversions.
  void Put(char c) {
    if (FSize < sizeof FText) FText[FSize++] = c;
  }
  void Put(std::string_view text) {
    std::memcpy(FText + FSize, text.data(), text.size());
    FSize += text.size();
  }
  void PutNumber(std::uint64_t value) {
    FSize = static_cast<std::size_t>(std::to_chars(End(), Limit(), value).ptr - FText);
  }
  void PutSigned(std::int64_t value) {
    FSize = static_cast<std::size_t>(std::to_chars(End(), Limit(), value).ptr - FText);
  }

  void PutTime(std::int64_t nanoseconds) {
    if (nanoseconds == NoTime) return Put('-');
    std::int64_t seconds = nanoseconds / Billion, rest = nanoseconds % Billion;
    if (rest < 0) {
      seconds -= 1;
      rest += Billion;
    }
    PutSigned(seconds);
    Put('.');
    for (int i = 8; i >= 0; --i, rest /= 10)
      FText[FSize + static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
    FSize += 9;
  }

  void PutStamp(const TFileStamp& stamp) {
    if (!stamp.Known()) return Put("- - - -");
    PutNumber(stamp.File.Device);
    Put(' ');
    PutNumber(stamp.File.Inode);
    Put(' ');
    PutNumber(static_cast<std::uint64_t>(stamp.Size));
    Put(' ');
    PutTime(stamp.Modified);
  }

  void PutName(std::string_view name) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (const char c : name.substr(0, NameLimit)) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte <= ' ' || byte == '%' || byte == 0x7F) {
        Put('%');
        Put(Hex[byte >> 4]);
        Put(Hex[byte & 15]);
      } else {
        Put(c);
      }
    }
  }

  void AppendTo(std::string& lines) const { lines.append(FText, FSize); }

private:
  static constexpr std::size_t NameLimit = 4096;
  char* End() { return FText + FSize; }
  char* Limit() { return FText + sizeof FText; }

  char FText[256 + 3 * NameLimit];
  std::size_t FSize = 0;
};

bool NeedsEscape(unsigned char byte) { return byte <= ' ' || byte == '%' || byte == 0x7F; }

void AppendFileLine(std::string& lines, std::string_view kind, std::string_view name, const struct stat& written,
                    std::int64_t changed, const TFileStamp& source, std::string_view made, const TDigestValue* digest) {
  TLineText line;
  line.Put(kind);
  line.Put(' ');
  line.PutStamp(TFileStamp::Of(written));
  line.Put(' ');
  line.PutTime(changed);
  line.Put(' ');
  line.PutStamp(source);
  line.Put(' ');
  line.Put(made.substr(0, 64));
  line.Put(' ');
  line.Put(digest != nullptr ? std::string_view(TDigest::Hex(*digest)) : std::string_view("-"));
  line.Put(' ');
  line.PutName(name);
  line.Put('\n');
  line.AppendTo(lines);
}

// ---- reading ----------------------------------------------------------------

bool ParseTime(std::string_view word, std::int64_t& nanoseconds) {
  if (word == "-") {
    nanoseconds = NoTime;
    return true;
  }
  const std::size_t dot = word.find('.');
  std::int64_t seconds = 0, rest = 0;
  if (dot == std::string_view::npos || word.size() - dot - 1 != 9 || !ParseRecordNumber(word.substr(0, dot), seconds) ||
      !ParseRecordNumber(word.substr(dot + 1), rest) || rest < 0)
    return false;
  if (seconds > INT64_MAX / Billion - 1 || seconds < INT64_MIN / Billion + 1) return false;
  nanoseconds = seconds * Billion + rest;
  return true;
}

bool ParseStamp(TRecordWords& words, TFileStamp& stamp) {
  const std::string_view device = words.Next(), inode = words.Next(), size = words.Next(), modified = words.Next();
  if (device == "-" && inode == "-" && size == "-" && modified == "-") {
    stamp = {};
    return true;
  }
  return ParseRecordNumber(device, stamp.File.Device) && ParseRecordNumber(inode, stamp.File.Inode) &&
         ParseRecordNumber(size, stamp.Size) && stamp.Size >= 0 && ParseTime(modified, stamp.Modified) &&
         stamp.Modified != NoTime;
}

// A file's line as a look at the pictures passes over it: its first word and
// its number of words (a name holds no space, it is escaped).
bool LooksLikeFileLine(std::string_view text) {
  const auto spaces = std::count(text.begin(), text.end(), ' ');
  return ((text.starts_with("named ") || text.starts_with("pending ")) && spaces == 12) ||
         (text.starts_with("gone ") && spaces == 1);
}

bool IsMadeWord(std::string_view word) {
  if (word.empty() || word.size() > 64) return false;
  for (const char c : word)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == ':'))
      return false;
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// A name as written: no byte that would have been escaped, every escape whole,
// and a name a folder can hold, or a folder's name and a name in it.
bool ParseName(std::string_view word, std::string& name) {
  name.clear();
  // Most names hold no escape: they are checked and taken whole.
  if (word.find('%') == std::string_view::npos) {
    for (const char c : word)
      if (NeedsEscape(static_cast<unsigned char>(c))) return false;
    name.assign(word);
    word = {};
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto byte = static_cast<unsigned char>(word[i]);
    if (byte == '%') {
      if (i + 2 >= word.size()) return false;
      const int high = HexValue(word[i + 1]), low = HexValue(word[i + 2]);
      if (high < 0 || low < 0) return false;
      name += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (NeedsEscape(byte)) {
      return false;
    } else {
      name += word[i];
    }
  }
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) return IsPlainName(name);
  return IsPlainName(std::string_view(name).substr(0, slash)) && IsPlainName(std::string_view(name).substr(slash + 1));
}

// The devices the recorded pictures lie on, each once for every record the
// process reads: a few, which a line names by its number (TRecordedSource).
// A number handed out stays, so a line's source needs no way back to its
// record; more devices than there are numbers keep their stamps apart.
class TSourceDevices {
public:
  static constexpr std::size_t Most = TRecordedFile::SourceApart - 1;

  // The device's number, from 1; 0 when there is no number left for it.
  std::uint16_t NumberOf(std::uint64_t device) {
    thread_local std::uint64_t lastDevice = 0;
    thread_local std::uint16_t lastNumber = 0;
    if (lastNumber != 0 && lastDevice == device) return lastNumber;
    const std::lock_guard lock(FAdding);
    const std::size_t count = FCount.load(std::memory_order_relaxed);
    std::size_t at = 0;
    while (at < count && FDevices[at] != device) ++at;
    if (at == count) {
      if (count == Most) return 0;
      FDevices[count] = device;
      FCount.store(count + 1, std::memory_order_release);
    }
    lastDevice = device;
    lastNumber = static_cast<std::uint16_t>(at + 1);
    return lastNumber;
  }
  std::uint64_t At(std::uint16_t number) const { return FDevices[number - 1]; }

private:
  std::mutex FAdding;
  std::atomic<std::size_t> FCount{0};
  std::uint64_t FDevices[Most]{};
};

constinit TSourceDevices SourceDevices;

}  // namespace

bool TRecordedSource::Known() const {
  const TRecordedFile& file = File();
  return file.SourceDevice != 0 && (file.SourceDevice != TRecordedFile::SourceApart || Apart->Known());
}

TRecordedSource::operator TFileStamp() const {
  const TRecordedFile& file = File();
  if (file.SourceDevice == 0) return {};
  if (file.SourceDevice == TRecordedFile::SourceApart) return *Apart;
  return {{SourceDevices.At(file.SourceDevice), Inode}, file.WrittenSize, file.WrittenModified};
}

// The record's lines, read a piece at a time: a large album's record never
// stands whole in memory. A last part without its line break is a write
// that did not finish and is not handed out.
class TRecordLines {
public:
  TRecordLines(int fd, off_t size) : FHandle(fd), FLeft(size) {}

  bool Next(std::string_view& line) {
    for (;;) {
      const std::size_t end = FBuffer.find('\n', FStart);
      if (end != std::string::npos) {
        line = std::string_view(FBuffer).substr(FStart, end - FStart);
        FStart = end + 1;
        return true;
      }
      if (!Fill()) return false;
    }
  }
  // The system's error, or EIO when the file was shorter than its size.
  int Error() const { return FError; }

private:
  static constexpr std::size_t PieceSize = 1 << 20;

  bool Fill() {
    if (FLeft == 0) return false;
    FBuffer.erase(0, FStart);
    FStart = 0;
    const std::size_t had = FBuffer.size();
    const auto wanted = static_cast<std::size_t>(std::min<off_t>(FLeft, PieceSize));
    FBuffer.resize(had + wanted);
    ssize_t got = 0;
    do got = read(FHandle, FBuffer.data() + had, wanted);
    while (got < 0 && errno == EINTR);
    if (got <= 0) {
      FError = got < 0 ? errno : EIO;  // shorter than its size: changed while read
      FBuffer.resize(had);
      FLeft = 0;
      return false;
    }
    FBuffer.resize(had + static_cast<std::size_t>(got));
    FLeft -= got;
    return true;
  }

  int FHandle;
  off_t FLeft;
  std::string FBuffer;
  std::size_t FStart = 0;
  int FError = 0;
};

TFileStamp TFileStamp::Of(const struct stat& info) {
  return {TFileIdentity::Of(info), static_cast<std::int64_t>(info.st_size), Nanoseconds(info.st_mtim)};
}

void UseBirthTime(int at, const char* name, int flags, struct stat& folder) {
  struct statx birth {};
  folder.st_mtim = {};
  if (statx(at, name, flags, STATX_BTIME, &birth) == 0 && (birth.stx_mask & STATX_BTIME) != 0)
    folder.st_mtim = {static_cast<time_t>(birth.stx_btime.tv_sec), static_cast<long>(birth.stx_btime.tv_nsec)};
}

std::int64_t Nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * Billion + time.tv_nsec;
}

std::string TAlbumRecord::Header(const struct stat& folder) {
  return std::string(Magic) + ' ' + std::to_string(Version) + ' ' + std::to_string(folder.st_dev) + ' ' +
         std::to_string(folder.st_ino) + '\n';
}

void TAlbumRecord::AppendNamedLine(std::string& lines, std::string_view name, const struct stat& written,
                                   const TFileStamp& source, std::string_view made, const TDigestValue* digest) {
  AppendFileLine(lines, "named", name, written, Nanoseconds(written.st_ctim), source, made, digest);
}

void TAlbumRecord::AppendPendingLine(std::string& lines, std::string_view name, const struct stat& written,
                                     const TFileStamp& source, std::string_view made, const TDigestValue* digest) {
  AppendFileLine(lines, "pending", name, written, NoTime, source, made, digest);
}

void TAlbumRecord::AppendPictureLine(std::string& lines, const TKnownPicture& picture) {
  TLineText line;
  line.Put("picture ");
  line.PutStamp(picture.Stamp);
  line.Put(' ');
  line.AppendTo(lines);
  TKnownPictures::AppendWords(lines, picture);
  lines += '\n';
}

void TAlbumRecord::AppendGoneLine(std::string& lines, std::string_view name) {
  TLineText line;
  line.Put("gone ");
  line.PutName(name);
  line.Put('\n');
  line.AppendTo(lines);
}

TAlbumRecord::TAlbumRecord(const TFolderHandle& folder, bool picturesOnly) : FPicturesOnly(picturesOnly) {
  if (!folder.Opened()) return;
  FByNameOnly = NumbersFilesAnew(folder.Handle());
  Read(folder);
}

void TAlbumRecord::Untrust(std::string problem) {
  FState = TRecordState::Untrusted;
  FProblem = std::move(problem);
  FLines.clear();
  FNames.clear();
  FDigests.clear();
  FSources.clear();
  FPictures.reset();
}

void TAlbumRecord::Read(const TFolderHandle& folder) {
  const std::string name(RecordFileName);
  if (!folder.Entry(name, FEntry)) {
    if (errno != ENOENT) Untrust(SysErrorMessage(errno));
    return;
  }
  FExists = true;
  if (!S_ISREG(FEntry.st_mode)) return Untrust("it is not a regular file");
  if (FEntry.st_uid != RunningUser()) return Untrust("it belongs to another user");
  if (FEntry.st_size > LargestRecord) return Untrust("it is too large");
  const int fd = openat(folder.Handle(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Untrust(SysErrorMessage(errno));
  struct stat opened {
  }, self{};
  const bool same = fstat(fd, &opened) == 0 && TFileIdentity::Of(opened) == TFileIdentity::Of(FEntry) &&
                    opened.st_size == FEntry.st_size;
  const int error = same ? 0 : errno != 0 ? errno : ESTALE;
  if (!same) {
    close(fd);
    return Untrust("it cannot be read (" + SysErrorMessage(error) + ")");
  }
  if (fstat(folder.Handle(), &self) != 0) {
    const int folderError = errno;
    close(fd);
    return Untrust(SysErrorMessage(folderError));
  }
  TRecordLines lines(fd, opened.st_size);
  // A line takes a hundred bytes or more, its name a few of them.
  FNames.reserve(static_cast<std::size_t>(opened.st_size / 16));
  const bool parsed = Parse(lines, self);
  close(fd);
  if (parsed) KeepLatest();
  FNames.shrink_to_fit();
}

bool TAlbumRecord::Parse(TRecordLines& lines, const struct stat& folder) {
  std::string_view text;
  const bool hasHeader = lines.Next(text);
  TRecordWords header(text);
  int version = 0;
  std::uint64_t device = 0, inode = 0;
  if (!hasHeader || header.Next() != Magic || !ParseRecordNumber(header.Next(), version) || version != Version ||
      !ParseRecordNumber(header.Next(), device) || !ParseRecordNumber(header.Next(), inode) || !header.Rest().empty()) {
    if (lines.Error() != 0) return Untrust("it cannot be read (" + SysErrorMessage(lines.Error()) + ")"), false;
    Untrust("it is not a record this version of the program wrote");
    return false;
  }
  const bool sameFolder =
      device == static_cast<std::uint64_t>(folder.st_dev) && inode == static_cast<std::uint64_t>(folder.st_ino);
  FState = sameFolder || FByNameOnly ? TRecordState::Trusted : TRecordState::Elsewhere;
  std::string name;
  std::size_t lineNumber = 1, unreadable = 0;
  // The pending lines that are their name's latest line, by name: those the
  // files' named lines take the place of.
  std::unordered_map<std::string, std::uint32_t> pending;
  FPictures = std::make_shared<TKnownPictures>();
  while (lines.Next(text)) {
    ++lineNumber;
    if (text.empty()) continue;  // room made for lines to come
    // A part followed by nothing but room for lines is a write that did not
    // finish; one followed by more lines is damage.
    if (unreadable != 0) return Untrust("it is damaged at line " + std::to_string(unreadable)), false;
    if (text.starts_with("picture ")) {
      if (!ParsePictureLine(text)) unreadable = lineNumber;
      continue;
    }
    if (FPicturesOnly) {
      if (!LooksLikeFileLine(text)) unreadable = lineNumber;
      continue;
    }
    TLine line{};
    if (!ParseLine(text, line, name)) {
      unreadable = lineNumber;
      continue;
    }
    // A file's named line follows its pending one, a few files later where
    // files were made on workers: it takes its place at once, as KeepLatest
    // would, so the lines of a large record are held once, not twice.
    const auto before = pending.find(name);
    if (before != pending.end()) {
      if (line.Kind() == TLineKind::Named) {
        TakePlaceOf(FLines[before->second], line);
        pending.erase(before);
        continue;
      }
      pending.erase(before);
    }
    AddName(line, name);
    if (line.Kind() == TLineKind::Pending) pending.emplace(name, static_cast<std::uint32_t>(FLines.size()));
    FLines.push_back(line);
  }
  if (lines.Error() != 0) return Untrust("it cannot be read (" + SysErrorMessage(lines.Error()) + ")"), false;
  FPictures->Seal();
  return true;
}

bool TAlbumRecord::ParsePictureLine(std::string_view text) {
  TRecordWords words(text);
  words.Next();
  TFileStamp stamp;
  return ParseStamp(words, stamp) && stamp.Known() && FPictures->AddWords(stamp, words.Rest());
}

// The named line in the place of its pending one, with its name (and so its
// order) and the room of its digest and source.
void TAlbumRecord::TakePlaceOf(TLine& pending, TLine& named) {
  named.File.NameAt = pending.File.NameAt;
  named.File.NameSize = pending.File.NameSize;
  const auto apart = [](const TLine& line) { return line.File.SourceDevice == TRecordedFile::SourceApart; };
  if (apart(pending) && apart(named) && named.File.Source.Apart == &FSources.back()) {
    *const_cast<TFileStamp*>(pending.File.Source.Apart) = FSources.back();
    FSources.pop_back();
    named.File.Source.Apart = pending.File.Source.Apart;
  }
  if (pending.File.Digest != 0 && named.File.Digest == FDigests.size()) {
    FDigests[pending.File.Digest - 1] = FDigests.back();
    FDigests.pop_back();
    named.File.Digest = pending.File.Digest;
  }
  pending = named;
}

bool TAlbumRecord::ParseLine(std::string_view text, TLine& line, std::string& name) {
  return ParseFields(text, line, name) &&
         name.size() < TRecordedFile::PageName;  // the record writes no name over 4096 bytes
}

bool TAlbumRecord::ParseFields(std::string_view text, TLine& line, std::string& name) {
  TRecordWords words(text);
  const std::string_view kind = words.Next();
  if (kind == "gone") {
    line.SetKind(TLineKind::Gone);
    return ParseName(words.Rest(), name);
  }
  if (kind != "named" && kind != "pending") return false;
  line.SetKind(kind == "named" ? TLineKind::Named : TLineKind::Pending);
  TFileStamp written, source;
  if (!ParseStamp(words, written) || !written.Known() || !ParseTime(words.Next(), line.File.Changed) ||
      (line.File.Changed == NoTime) != (kind == "pending") || !ParseStamp(words, source) ||
      !DeviceIndex(written.File.Device, line.File.WrittenDevice))
    return false;
  if (source.Known()) SetSource(line, source, written);
  line.File.WrittenInode = written.File.Inode;
  line.File.WrittenSize = written.Size;
  line.File.WrittenModified = written.Modified;
  const std::string_view made = words.Next();
  if (!IsMadeWord(made)) return false;
  line.File.Made = MadeIndex(made);
  const std::string_view digest = words.Next();
  if (digest != "-") {
    const auto value = TDigest::FromHex(digest);
    if (!value) return false;
    FDigests.push_back(*value);
    line.File.Digest = static_cast<std::uint32_t>(FDigests.size());
  }
  return ParseName(words.Rest(), name);
}

// A byte copy has its picture's size and modification time: its line holds
// the picture's device and inode alone.
void TAlbumRecord::SetSource(TLine& line, const TFileStamp& source, const TFileStamp& written) {
  const std::uint16_t device = source.Size == written.Size && source.Modified == written.Modified
                                   ? SourceDevices.NumberOf(source.File.Device)
                                   : 0;
  if (device != 0) {
    line.File.SourceDevice = device;
    line.File.Source.Inode = source.File.Inode;
    return;
  }
  FSources.push_back(source);
  line.File.SourceDevice = TRecordedFile::SourceApart;
  line.File.Source.Apart = &FSources.back();
}

// The number of a page's name as the album writes it, page<n>.html with no
// leading zero; nothing for any other name.
static std::optional<std::uint32_t> PageNumberInName(std::string_view name) {
  constexpr std::string_view Prefix = "page", Suffix = ".html";
  if (!name.starts_with(Prefix) || !name.ends_with(Suffix) || name.size() <= Prefix.size() + Suffix.size())
    return std::nullopt;
  const std::string_view digits = name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
  std::uint32_t number = 0;
  if ((digits.size() > 1 && digits.front() == '0') || !ParseRecordNumber(digits, number)) return std::nullopt;
  return number;
}

TAlbumRecord::TLineName::TLineName(std::uint32_t page) {
  std::memcpy(FPage, "page", 4);
  char* end = std::to_chars(FPage + 4, FPage + sizeof FPage, page).ptr;
  std::memcpy(end, ".html", 5);
  FSize = static_cast<std::uint8_t>(end + 5 - FPage);
}

// The line's name goes after the names before it, so that where it lies
// tells the order of the lines; a page's as its number, in four bytes.
void TAlbumRecord::AddName(TLine& line, const std::string& name) {
  line.File.NameAt = static_cast<std::uint32_t>(FNames.size());
  if (const auto page = PageNumberInName(name)) {
    line.File.NameSize = TRecordedFile::PageName;
    char bytes[sizeof *page];
    std::memcpy(bytes, &*page, sizeof bytes);
    FNames.append(bytes, sizeof bytes);
    return;
  }
  line.File.NameSize = static_cast<std::uint16_t>(name.size());
  FNames += name;
}

std::uint32_t TAlbumRecord::PageOf(const TLine& line) const {
  std::uint32_t page = 0;
  std::memcpy(&page, FNames.data() + line.File.NameAt, sizeof page);
  return page;
}

// Every page's name is held as its number, so two lines share a name when
// both are pages of one number or both hold the same text.
bool TAlbumRecord::SameName(const TLine& a, const TLine& b) const {
  if (IsPage(a) || IsPage(b)) return IsPage(a) && IsPage(b) && PageOf(a) == PageOf(b);
  return NameOf(a).View() == NameOf(b).View();
}

// Two pages' names in the order of their text, which differ in their numbers
// only: "page1.html" comes before "page10.html", as '.' comes before every
// digit, and "page10.html" before "page9.html".
static int ComparePageNames(std::uint32_t a, std::uint32_t b) {
  if (a == b) return 0;
  const auto digits = [](std::uint32_t n) {
    int count = 1;
    while (n >= 10) n /= 10, ++count;
    return count;
  };
  const int aDigits = digits(a), bDigits = digits(b);
  std::uint64_t x = a, y = b;
  for (int i = aDigits; i < bDigits; ++i) x *= 10;
  for (int i = bDigits; i < aDigits; ++i) y *= 10;
  if (x != y) return x < y ? -1 : 1;
  return aDigits < bDigits ? -1 : 1;  // the shorter number begins the longer
}

// A page's name against another name's text: most names part at their first
// letters, before the page's name need be made.
int TAlbumRecord::ComparePageWith(std::uint32_t page, std::string_view text) {
  constexpr std::string_view Prefix = "page";
  const int prefix = Prefix.compare(text.substr(0, Prefix.size()));
  if (prefix != 0 || text.size() < Prefix.size()) return prefix;
  return TLineName(page).View().compare(text);
}

int TAlbumRecord::CompareNames(const TLine& a, const TLine& b) const {
  if (IsPage(a) && IsPage(b)) return ComparePageNames(PageOf(a), PageOf(b));
  if (IsPage(a)) return ComparePageWith(PageOf(a), NameOf(b).View());
  if (IsPage(b)) return -ComparePageWith(PageOf(b), NameOf(a).View());
  return NameOf(a).View().compare(NameOf(b).View());
}

// The line's name against a name asked for.
int TAlbumRecord::CompareName(const TLine& line, std::string_view name, std::optional<std::uint32_t> page) const {
  if (!IsPage(line)) return page ? -ComparePageWith(*page, NameOf(line).View()) : NameOf(line).View().compare(name);
  return page ? ComparePageNames(PageOf(line), *page) : ComparePageWith(PageOf(line), name);
}

// Few kinds of file: each word is kept once, and a line holds its number.
std::uint16_t TAlbumRecord::MadeIndex(std::string_view word) {
  for (std::size_t i = 0; i < FMadeWords.size(); ++i)
    if (FMadeWords[i] == word) return static_cast<std::uint16_t>(i);
  if (FMadeWords.size() == UINT16_MAX) return 0;
  FMadeWords.emplace_back(word);
  return static_cast<std::uint16_t>(FMadeWords.size() - 1);
}

// The written files are on one device, or a few: a line holds its number.
bool TAlbumRecord::DeviceIndex(std::uint64_t device, std::uint16_t& index) {
  for (std::size_t i = 0; i < FDevices.size(); ++i)
    if (FDevices[i] == device) return index = static_cast<std::uint16_t>(i), true;
  if (FDevices.size() > UINT16_MAX) return false;
  index = static_cast<std::uint16_t>(FDevices.size());
  FDevices.push_back(device);
  return true;
}

// Orders the lines by name and keeps, for each name, what decides: the last
// complete line unless a later "gone" took it back, and a pending line after it.
void TAlbumRecord::KeepLatest() {
  // In place: a sort that keeps the order of equal names would take a
  // buffer as large as the lines.
  std::sort(FLines.begin(), FLines.end(), [this](const TLine& a, const TLine& b) {
    const int names = CompareNames(a, b);
    return names != 0 ? names < 0 : a.File.NameAt < b.File.NameAt;
  });
  // In place: what a name keeps is never more than its lines, so the kept
  // lines are written over those already read.
  std::size_t kept = 0;
  for (std::size_t first = 0; first < FLines.size();) {
    std::size_t end = first;
    while (end < FLines.size() && SameName(FLines[end], FLines[first])) ++end;
    std::optional<TLine> named, pending;
    for (std::size_t i = first; i < end; ++i) {
      const TLine& line = FLines[i];
      if (line.Kind() == TLineKind::Named) named = line, pending.reset();
      if (line.Kind() == TLineKind::Pending) pending = line;
      if (line.Kind() == TLineKind::Gone) named.reset(), pending.reset();
    }
    if (named) FLines[kept++] = *named;
    if (pending) FLines[kept++] = *pending;
    first = end;
  }
  FLines.resize(kept);
  FLines.shrink_to_fit();
}

std::pair<std::deque<TAlbumRecord::TLine>::const_iterator, std::deque<TAlbumRecord::TLine>::const_iterator>
TAlbumRecord::LinesOf(std::string_view name) const {
  const std::optional<std::uint32_t> page = PageNumberInName(name);
  return std::equal_range(FLines.begin(), FLines.end(), name, [&](const auto& a, const auto& b) {
    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, TLine>)
      return CompareName(a, b, page) < 0;
    else
      return CompareName(b, a, page) > 0;
  });
}

const TRecordedFile* TAlbumRecord::Match(std::string_view name, const struct stat& entry) const {
  if (!Usable() || entry.st_uid != RunningUser()) return nullptr;
  const bool folder = S_ISDIR(entry.st_mode);
  if (!folder && !S_ISREG(entry.st_mode)) return nullptr;
  const auto [first, last] = LinesOf(name);
  TFileStamp now = TFileStamp::Of(entry);
  for (auto line = first; line != last; ++line) {
    if (folder != (MadeOf(line->File) == MadeAsFolder)) continue;
    const TFileStamp written = WrittenOf(line->File);
    if (FByNameOnly) now.File = written.File;
    // A folder's size and times change with every file put into it: it is
    // known by which file it is and its birth time (UseBirthTime).
    if (folder) {
      if (written.File == now.File && written.Modified == now.Modified) return &line->File;
      continue;
    }
    if (written != now) continue;
    if (line->Kind() == TLineKind::Pending || line->File.Changed == Nanoseconds(entry.st_ctim)) return &line->File;
  }
  return nullptr;
}

// The digest is read at most once, and only for a line whose size fits.
const TRecordedFile* TAlbumRecord::MatchByContent(std::string_view name, const struct stat& entry,
                                                  const std::function<std::optional<TDigestValue>()>& digestOf) const {
  if (!Usable() || entry.st_uid != RunningUser() || !S_ISREG(entry.st_mode)) return nullptr;
  const auto [first, last] = LinesOf(name);
  const TFileStamp now = TFileStamp::Of(entry);
  std::optional<std::optional<TDigestValue>> digest;
  for (auto line = first; line != last; ++line) {
    const TRecordedFile& file = line->File;
    if (MadeOf(file) == MadeAsFolder || file.WrittenSize != now.Size) continue;
    const TDigestValue* recorded = DigestOf(file);
    if (recorded == nullptr) {
      if (MadeOf(file) == MadeByCopy && file.WrittenModified == now.Modified) return &file;
      continue;
    }
    if (!digest) digest = digestOf();
    if (*digest && **digest == *recorded) return &file;
  }
  return nullptr;
}

bool TAlbumRecord::HasFolder(std::string_view name) const {
  if (!Usable()) return false;
  const auto [first, last] = LinesOf(name);
  for (auto line = first; line != last; ++line)
    if (MadeOf(line->File) == MadeAsFolder) return true;
  return false;
}
