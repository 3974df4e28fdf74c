/*
 * Tells which entries of one opened folder belong to the album, and finds or clears the temporary
 * ones. The constructor opens the folder, checks its identity, locks it, reads the record and then
 * opens the thumbnail folder, since each step relies on those before it. OwnFile settles ownership
 * from the record, first by status and then by content, or, without a record and on the user's
 * word, from the earlier pages. Entry does the look-ups and can answer from the listed names until
 * ForgetNames drops them. Content results are shared between threads under a mutex.
 */
#include "album/AlbumFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "album/AlbumTexts.h"
#include "album/IndexPage.h"
#include "album/PageFormat.h"
#include "base/Exceptions.h"
#include "base/FileHandle.h"
#include "base/MessageTexts.h"
#include "base/NewFile.h"
#include "base/Paths.h"
#include "base/WorkerPool.h"

namespace {

constexpr std::size_t UsualNameLimit = 255;

bool IsArrowName(std::string_view name) {
  for (const char* arrow : ArrowNames)
    if (name == arrow) return true;
  return false;
}

bool IsUsersFile(const struct stat& entry) { return S_ISREG(entry.st_mode) && entry.st_uid == RunningUser(); }

// The change time is compared as well: a program can set a modification time back, but the kernel
// moves the change time on when it does.
bool IsSameStatus(const struct stat& a, const struct stat& b) {
  return TFileStamp::Of(a) == TFileStamp::Of(b) && Nanoseconds(a.st_ctim) == Nanoseconds(b.st_ctim) &&
         a.st_mode == b.st_mode && a.st_uid == b.st_uid;
}

// The temporary files, and the empty folders being made, that the user's
// stopped runs left in the folder; removed, or only looked for. Whether any
// was found.
bool TemporaryEntriesIn(const TFolderHandle& folder, bool remove) {
  // Opening "." afresh gives the listing a descriptor of its own, with its own read position,
  // which closedir may close without touching the folder's handle.
  const int fd = openat(folder.Handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* entries = fdopendir(fd);
  if (entries == nullptr) {
    // fdopendir takes the descriptor over only when it succeeds.
    close(fd);
    return false;
  }
  bool found = false;
  while (const dirent* entry = readdir(entries)) {
    if (!TNewFile::IsTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (!folder.Entry(entry->d_name, info) || info.st_uid != RunningUser()) continue;
    found = found || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
    if (!remove) continue;
    if (S_ISREG(info.st_mode)) unlinkat(folder.Handle(), entry->d_name, 0);
    if (S_ISDIR(info.st_mode)) unlinkat(folder.Handle(), entry->d_name, AT_REMOVEDIR);  // only while empty
  }
  closedir(entries);
  return found;
}

}  // namespace

TAlbumFolder::TAlbumFolder(const std::string& path, bool adopt, std::optional<TFileIdentity> expected,
                           bool lockedByCaller, bool toBeMade, TWorkerPool* lister)
    : FPath(path), FAdopt(adopt), FHandle(path) {
  // Only a missing folder counts as one to be made; one that stands but does not open keeps its
  // error for WriteError.
  FToBeMade = toBeMade && !FHandle.Opened() && FHandle.Error() == ENOENT;
  struct stat opened {};
  // The identity is read from the opened handle, not from the path, so a folder swapped in at the
  // path before the opening is refused.
  if (FHandle.Opened() && expected && (fstat(FHandle.Handle(), &opened) != 0 || TFileIdentity::Of(opened) != *expected))
    throw EFCreateError(Format(MessageTexts::SAlbumFolderChanged, {ExpandFileName(path)}), ESTALE);
  // The lock comes before the record and the names are read, so that another run taking the same
  // lock cannot change them in between.
  if (FHandle.Opened() && !lockedByCaller && !FHandle.LockExclusive())
    throw EFCreateError(Format(MessageTexts::SAlbumFolderBusy, {ExpandFileName(path)}));
  if (lister == nullptr) {
    FRecord = TAlbumRecord(FHandle);
  } else {
    // The listing, which the run frees after planning, is made here, where
    // the run's later memory comes from; the record, kept to the end, on the worker.
    const std::size_t reading = lister->Submit([this] { FRecord = TAlbumRecord(FHandle); });
    try {
      ListNames();
    } catch (...) {
      // The job writes into this object, so it must have ended before the exception leaves the
      // constructor and the members are destroyed.
      lister->Wait(reading);
      throw;
    }
    lister->Wait(reading);
  }
  // Comes last because OwnFile needs the record, or the lack of one, to tell whose the thumbnail
  // folder is.
  OpenThumbnails();
}

// Only a folder the record knows is the album's; it is opened as the very
// folder the record names, so a link or a folder swapped in meanwhile is not.
void TAlbumFolder::OpenThumbnails() {
  const std::string name(ThumbnailFolderName);
  struct stat entry {};
  if (!FHandle.Entry(name, entry) || !OwnFile(name, entry)) return;
  auto folder = std::make_unique<TFolderHandle>(FHandle, name);
  struct stat opened {};
  if (folder->Opened() && fstat(folder->Handle(), &opened) == 0 &&
      TFileIdentity::Of(opened) == TFileIdentity::Of(entry))
    FThumbnails = std::move(folder);
}

// Any earlier list is dropped first, so a listing that fails or breaks off leaves none, and Entry
// then looks every name up in the folder.
void TAlbumFolder::ListNames() const {
  FNames.reset();
  FNoLeftovers = false;
  // At 4 bytes a hash, 262144 names come to 1 MiB.
  constexpr std::size_t MostNames = 1 << 18;
  const int fd = FHandle.Opened() ? openat(FHandle.Handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  DIR* entries = fd >= 0 ? fdopendir(fd) : nullptr;
  if (entries == nullptr) {
    if (fd >= 0) close(fd);
    return;
  }
  auto list = std::make_unique<TNameList>();
  bool leftovers = false;
  errno = 0;
  while (const dirent* entry = readdir(entries)) {
    if (list->Hashes.size() == MostNames) break;
    leftovers = leftovers || TNewFile::IsTemporaryName(entry->d_name);
    list->Hashes.push_back(TNameList::HashOf(entry->d_name));
  }
  // A folder of exactly 262144 entries counts as not read whole too, because the count alone does
  // not tell it from a larger one.
  const bool whole = errno == 0 && list->Hashes.size() < MostNames;
  closedir(entries);
  if (!whole) return;
  // Outlives ForgetNames, and speaks for the album folder only, not for the thumbnail folder.
  FNoLeftovers = !leftovers;
  std::sort(list->Hashes.begin(), list->Hashes.end());
  list->Hashes.shrink_to_fit();  // it is held while the run plans, when the run holds the most
  FNames = std::move(list);
}

// A name with a separator is looked up in the thumbnail folder, "thumbs/a.jpg" as "a.jpg" there;
// with another folder part, or no thumbnail folder open, it fails with ENOENT. The listed names
// only cut short a plain name that is surely absent, with the same errno a real look-up would
// give.
bool TAlbumFolder::Entry(const std::string& name, struct stat& info) const {
  const std::size_t slash = name.find(PathDelim);
  if (slash == std::string::npos && FNames && !FNames->MayHold(name)) {
    errno = ENOENT;
    return false;
  }
  if (slash == std::string::npos) return FHandle.Entry(name, info);
  if (FThumbnails && std::string_view(name).substr(0, slash) == ThumbnailFolderName)
    return FThumbnails->Entry(name.substr(slash + 1), info);
  errno = ENOENT;
  return false;
}

// "out" and "out/" both give "out/a.jpg"; an empty folder path gives "a.jpg" alone, not a path
// from the root.
std::string TAlbumFolder::Join(const std::string& name) const {
  if (FPath.empty() || FPath.back() == PathDelim) return FPath + name;
  return FPath + PathDelim + name;
}

// The folder's text is joined with one separator as it stands, so a folder
// given with a trailing separator reads as it was given.
std::string TAlbumFolder::FullName(const std::string& name) const { return ExpandFileName(FPath + PathDelim + name); }

// Read at the first call and then kept. No lock guards this: OwnFile comes here only without a
// record, while the workers of ForEachRecordedOwnFile run only with one.
const TEarlierAlbum& TAlbumFolder::EarlierAlbum() const {
  if (!FEarlierAlbum) FEarlierAlbum = std::make_unique<TEarlierAlbum>(FHandle);
  return *FEarlierAlbum;
}

std::optional<TDigestValue> TAlbumFolder::DigestAt(const std::string& name, const struct stat& entry) const {
  const std::size_t slash = name.find(PathDelim);
  const TFolderHandle* folder = slash == std::string::npos ? &FHandle : FThumbnails.get();
  if (folder == nullptr) return std::nullopt;
  const std::string inFolder = slash == std::string::npos ? name : name.substr(slash + 1);
  // A link at the name is refused, and a pipe put there does not make the open wait.
  const TFileHandle file(
      openat(folder->Handle(), inFolder.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  // The opened file must still have the status the caller saw, or the digest would be that of
  // another file or of later contents.
  if (file.Get() < 0 || fstat(file.Get(), &opened) != 0 || !IsSameStatus(opened, entry)) return std::nullopt;
  return TDigest::OfFile(file.Get());
}

const TRecordedFile* TAlbumFolder::RecordedByContent(std::string_view name, const struct stat& entry) const {
  // Held through the match, with any reading DigestAt does in it, so content checks asked for by
  // several workers run one after another.
  const std::lock_guard<std::mutex> lock(FContentMutex);
  const std::string key(name);
  if (const auto checked = FContentChecks.find(key);
      checked != FContentChecks.end() && IsSameStatus(checked->second.Entry, entry))
    return checked->second.Recorded;
  const TRecordedFile* recorded = FRecord.MatchByContent(name, entry, [&] { return DigestAt(key, entry); });
  // A miss is kept as well, as a null record, so a file that is not the album's is not read again
  // while its status stays the same.
  FContentChecks.insert_or_assign(key, TContentCheck{entry, recorded});
  return recorded;
}

// Knows only of the names OwnFile has checked by content so far, so the answer can turn from false
// to true during the run.
bool TAlbumFolder::KnowsFilesByContent() const {
  const std::lock_guard<std::mutex> lock(FContentMutex);
  for (const auto& [name, check] : FContentChecks)
    if (check.Recorded != nullptr) return true;
  return false;
}

std::optional<TOwnFile> TAlbumFolder::OwnFile(std::string_view name, const struct stat& entry) const {
  if (HasRecord()) {
    // The birth time goes into a copy, because the content check compares `entry` with a fresh
    // fstat and needs it as it was looked up.
    struct stat status = entry;
    if (S_ISDIR(entry.st_mode)) UseBirthTime(FHandle.Handle(), std::string(name).c_str(), AT_SYMLINK_NOFOLLOW, status);
    const TRecordedFile* recorded = FRecord.Match(name, status);
    // Asked second, since it may read the whole file, while the match by status needs no reading.
    if (recorded == nullptr) recorded = RecordedByContent(name, entry);
    if (recorded != nullptr) return TOwnFile{recorded->Source, FRecord.MadeOf(*recorded), FRecord.DigestOf(*recorded)};
    // A record copied with its folder knows the album's folders by name; the
    // files in them are each checked for themselves.
    if (FRecord.State() == TRecordState::Elsewhere && S_ISDIR(entry.st_mode) && entry.st_uid == RunningUser() &&
        FRecord.HasFolder(name))
      return TOwnFile{{}, MadeAsFolder};
    // With a record its answer is final: the earlier pages are not asked, even on the user's word.
    return std::nullopt;
  }
  if (!FromPages()) return std::nullopt;
  return OwnFileByPages(std::string(name), entry);
}

// On the user's word: the pages this program wrote, the index, the pictures
// and thumbnails they show, the arrows beside them, and the folder of the
// thumbnails the index shows. Each thumbnail is made anew: nothing tells what
// it was made of.
std::optional<TOwnFile> TAlbumFolder::OwnFileByPages(const std::string& name, const struct stat& entry) const {
  const TEarlierAlbum& earlier = EarlierAlbum();
  if (name == ThumbnailFolderName)
    return S_ISDIR(entry.st_mode) && entry.st_uid == RunningUser() && !earlier.Thumbnails().empty()
               ? std::optional(TOwnFile{{}, MadeAsFolder})
               : std::nullopt;
  // Lets only regular files through, which is why the thumbnail folder is settled before it.
  if (!IsUsersFile(entry)) return std::nullopt;
  // Pages and the index are asked for with their file identity; thumbnails, pictures and arrows go
  // by name alone.
  const TFileIdentity file = TFileIdentity::Of(entry);
  if (const int page = PageNumberOf(name); page >= 0)
    return earlier.HasPage(page, file) ? std::optional(TOwnFile{{}, MadeAsPage}) : std::nullopt;
  if (name == IndexFileName) return earlier.HasIndex(file) ? std::optional(TOwnFile{{}, MadeAsIndex}) : std::nullopt;
  if (IsThumbnailName(name))
    return earlier.ShowsThumbnail(name) ? std::optional(TOwnFile{{}, MadeAsShownThumbnail}) : std::nullopt;
  const bool own = IsArrowName(name) ? !earlier.Pages().empty() : earlier.ShowsPicture(name);
  return own ? std::optional(TOwnFile{{}, MadeByCopy}) : std::nullopt;
}

// Calls `visit` on the calling thread, with or without workers, and passes over names that no
// longer stand in the folder.
void TAlbumFolder::ForEachOwnFile(const TOwnFileVisit& visit, TWorkerPool* workers) const {
  if (HasRecord() && workers != nullptr) return ForEachRecordedOwnFile(visit, *workers);
  const auto visitIfOwn = [&](const std::string& name) {
    struct stat entry {};
    if (!Entry(name, entry)) return;
    const auto source = OwnFile(name, entry);
    if (!source) return;
    // Done after OwnFile, which must get the status as looked up; the visitor gets the one with
    // the birth time.
    if (S_ISDIR(entry.st_mode)) UseBirthTime(FHandle.Handle(), name.c_str(), AT_SYMLINK_NOFOLLOW, entry);
    visit(name, entry, *source);
  };
  if (HasRecord()) {
    FRecord.ForEachName([&](std::string_view name) { visitIfOwn(std::string(name)); });
    return;
  }
  if (!FromPages()) return;
  const TEarlierAlbum& earlier = EarlierAlbum();
  // Without an earlier page nothing is visited, not even an index that stands there.
  if (earlier.Pages().empty()) return;
  for (const char* arrow : ArrowNames) visitIfOwn(arrow);
  for (const auto& page : earlier.Pages()) visitIfOwn(PageFileName(page.first));
  for (const auto& picture : earlier.Pictures()) visitIfOwn(picture);
  visitIfOwn(std::string(IndexFileName));
  if (!FThumbnails) return;
  visitIfOwn(std::string(ThumbnailFolderName));
  for (const auto& thumbnail : earlier.Thumbnails()) visitIfOwn(thumbnail);
}

// The names go to the workers a window at a time, so that what is held of
// the files found stays small however large the album.
void TAlbumFolder::ForEachRecordedOwnFile(const TOwnFileVisit& visit, TWorkerPool& workers) const {
  // 10000 recorded names, for example, go through in windows of 4096, 4096 and 1808.
  constexpr std::size_t Window = 4096, NamesAJob = 256;
  struct TFound {
    std::string Name;
    struct stat Entry {};
    std::optional<TOwnFile> Own;
  };
  std::vector<TFound> window;
  window.reserve(Window);
  const auto visitWindow = [&] {
    TWorkerPool::RunInPieces(&workers, window.size(), NamesAJob, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) {
        // Each job writes only to the elements of its own range, so the window needs no lock.
        TFound& found = window[i];
        if (!Entry(found.Name, found.Entry)) continue;
        found.Own = OwnFile(found.Name, found.Entry);
        if (found.Own && S_ISDIR(found.Entry.st_mode))
          UseBirthTime(FHandle.Handle(), found.Name.c_str(), AT_SYMLINK_NOFOLLOW, found.Entry);
      }
    });
    // Visiting waits until the whole window has been looked at and goes by position, which keeps
    // the record's order whichever job ended first.
    for (const TFound& found : window)
      if (found.Own) visit(found.Name, found.Entry, *found.Own);
    window.clear();
  };
  FRecord.ForEachName([&](std::string_view name) {
    window.push_back({std::string(name), {}, std::nullopt});
    if (window.size() == Window) visitWindow();
  });
  // The last window is seldom full, so the loop above has not visited it.
  visitWindow();
}

int TAlbumFolder::WriteError() const {
  if (!FHandle.Opened()) return FToBeMade ? 0 : FHandle.Error();
  // Making a file in a folder takes both write and search permission, and AT_EACCESS asks for the
  // effective user, as the real write would.
  return faccessat(FHandle.Handle(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// FNoLeftovers spares only the listing of the album folder; the thumbnail folder is gone through
// each time. HoldsLeftovers follows the same rule.
void TAlbumFolder::RemoveLeftovers() const {
  if (!FHandle.Opened()) return;
  if (!FNoLeftovers) TemporaryEntriesIn(FHandle, true);
  if (FThumbnails) TemporaryEntriesIn(*FThumbnails, true);
}

bool TAlbumFolder::HoldsLeftovers() const {
  if (!FHandle.Opened()) return false;
  if (!FNoLeftovers && TemporaryEntriesIn(FHandle, false)) return true;
  return FThumbnails && TemporaryEntriesIn(*FThumbnails, false);
}

// fpathconf gives -1 both on an error and where there is no fixed limit; either way, and for a
// folder that is not open, 255 is used.
std::size_t TAlbumFolder::NameLimit() const {
  const long limit = FHandle.Opened() ? fpathconf(FHandle.Handle(), _PC_NAME_MAX) : -1;
  return limit > 0 ? static_cast<std::size_t>(limit) : UsualNameLimit;
}
