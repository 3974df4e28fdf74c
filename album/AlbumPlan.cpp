#include "album/AlbumPlan.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "album/AlbumPictures.h"
#include "album/AlbumTexts.h"
#include "album/IndexPage.h"
#include "album/ModernPage.h"
#include "album/NameRegister.h"
#include "album/PageFormat.h"
#include "album/WebExtras.h"
#include "base/Exceptions.h"
#include "base/FileHandle.h"
#include "base/Paths.h"
#include "base/StopRequest.h"
#include "base/StringList.h"
#include "base/WorkerPool.h"

namespace {

// The status checks of a large album are made on the workers ahead of the
// planning that uses them, a thousand names at a time, so the memory they
// take stays the same whatever the number of pictures.
constexpr std::size_t LooksAhead = 1024;
constexpr std::size_t LooksAJob = 128;

// What stood at a name when it was looked at, and the record's line for it
// when it is a regular file that is still the very file recorded.
struct TLook {
  bool Found = false;
  struct stat Entry {};
  const TRecordedFile* Recorded = nullptr;
};

// The entries at the names of the items [0, count), looked at on the workers
// a piece ahead of the one the planning uses, which goes through them in order.
class TLooksAhead {
public:
  using TNameOf = std::function<std::string(std::size_t)>;

  TLooksAhead(TWorkerPool* pool, const TAlbumFolder& folder, std::size_t count, TNameOf nameOf)
      : FPool(pool), FFolder(folder), FCount(count), FNameOf(std::move(nameOf)) {
    Start(0);
  }
  TLooksAhead(const TLooksAhead&) = delete;
  TLooksAhead& operator=(const TLooksAhead&) = delete;

  const TLook& At(std::size_t i) {
    if (i >= FFirst + FLooks.size()) {
      FNextBatch->Wait();
      std::swap(FLooks, FNext);
      FFirst = FNextFirst;
      Start(FFirst + FLooks.size());
    }
    return FLooks[i - FFirst];
  }

private:
  void Start(std::size_t first) {
    FNextBatch.reset();
    FNextFirst = first;
    FNext.assign(std::min(LooksAhead, FCount - std::min(first, FCount)), TLook{});
    FNextBatch = std::make_unique<TWorkerPool::TBatch>(FPool, FNext.size(), LooksAJob,
                                                       [this, first](std::size_t begin, std::size_t end) {
                                                         for (std::size_t i = begin; i < end; ++i)
                                                           Look(FNameOf(first + i), FNext[i]);
                                                       });
  }

  void Look(const std::string& name, TLook& look) const {
    look.Found = FFolder.Entry(name, look.Entry);
    if (look.Found && FFolder.HasRecord() && S_ISREG(look.Entry.st_mode))
      look.Recorded = FFolder.Record().Match(name, look.Entry);
  }

  TWorkerPool* FPool;
  const TAlbumFolder& FFolder;
  std::size_t FCount;
  TNameOf FNameOf;
  std::vector<TLook> FLooks, FNext;
  std::size_t FFirst = 0, FNextFirst = 0;
  std::unique_ptr<TWorkerPool::TBatch> FNextBatch;  // last: its pieces write into FNext
};

// What the album knows of its own file at the name: the record's line the
// look found, or what the folder finds (AlbumFolder.h).
std::optional<TOwnFile> OwnFileAt(const TAlbumFolder& folder, const std::string& name, const struct stat& entry,
                                  const TLook* look) {
  if (look == nullptr || look->Recorded == nullptr) return folder.OwnFile(name, entry);
  const TAlbumRecord& record = folder.Record();
  return TOwnFile{look->Recorded->Source, record.MadeOf(*look->Recorded), record.DigestOf(*look->Recorded)};
}

// A listed picture as it stood when the run began, in 32 bytes (an album may
// list a hundred thousand). Size is -1 for a path that leads to no regular
// file: its copy fails with the open error when its turn comes.
using TSource = TFileStamp;

// The Known test keeps the empty identity of a missing picture from being compared at all.
bool IsSameFile(const struct stat& entry, const TSource& source) {
  return source.Known() && S_ISREG(entry.st_mode) && TFileIdentity::Of(entry) == source.File;
}

// The quick check. A copy the record knows is kept while its picture is the
// file it was copied from, unchanged, and it was made as this run would make
// it (a byte copy, or a web copy with the same options); whatever times the
// album's file system keeps, the record holds them as they came out. A copy
// of an album from before the record is kept when it has its picture's size
// and modification time.
bool IsUpToDate(const struct stat& entry, const TOwnFile& own, const TSource& source, std::string_view made) {
  if (!source.Known() || own.Made != made) return false;
  if (own.Source.Known()) return own.Source == source;
  return made == MadeByCopy && static_cast<std::int64_t>(entry.st_size) == source.Size &&
         Nanoseconds(entry.st_mtim) == source.Modified;
}

bool IsUsersFile(const struct stat& entry) { return S_ISREG(entry.st_mode) && entry.st_uid == RunningUser(); }

// Without a record nothing at an album name is the album's; the message says
// why, and how the user can say otherwise.
EFCreateError NotTheAlbumsFile(const TAlbumFolder& folder, const std::string& name) {
  const std::string_view why =
      folder.LostItsRecord() && !folder.FromPages() ? MessageTexts::SRecordMissing : MessageTexts::SNotTheAlbumsFile;
  return EFCreateError(Format(MessageTexts::SFCreateErrorEx, {folder.FullName(name), std::string(why)}));
}

bool ReadFully(int fd, char* buffer, std::size_t count) {
  while (count > 0) {
    const ssize_t done = read(fd, buffer, count);
    if (done < 0 && errno == EINTR) continue;
    // A read of 0 means the file ended before count bytes came, so it has shrunk since its size
    // was taken; that counts as a failure.
    if (done <= 0) return false;
    buffer += done;
    count -= static_cast<std::size_t>(done);
  }
  return true;
}

bool HasSameBytes(const TAlbumFolder& folder, const std::string& name, const struct stat& entry,
                  const std::string& path, const TSource& source) {
  if (!source.Known() || !S_ISREG(entry.st_mode) || entry.st_size != source.Size) return false;
  const TFileHandle inFolder(openat(folder.Handle().Handle(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  // O_NONBLOCK keeps the open from hanging if the path has become a pipe since it was looked at.
  const TFileHandle picture(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (inFolder.Get() < 0 || picture.Get() < 0) return false;
  constexpr std::size_t Chunk = 65536;
  std::string a(Chunk, '\0'), b(Chunk, '\0');
  // A file of 150000 bytes is compared in pieces of 65536, 65536 and 18928. Two empty files skip
  // the loop and count as equal.
  for (off_t left = entry.st_size; left > 0;) {
    const auto count = static_cast<std::size_t>(std::min<off_t>(left, Chunk));
    if (!ReadFully(inFolder.Get(), a.data(), count) || !ReadFully(picture.Get(), b.data(), count)) return false;
    if (std::memcmp(a.data(), b.data(), count) != 0) return false;
    left -= static_cast<off_t>(count);
  }
  return true;
}

// Whether the file at the name holds exactly `text`.
bool HoldsText(const TAlbumFolder& folder, const std::string& name, const struct stat& entry, std::string_view text) {
  if (!IsUsersFile(entry) || static_cast<std::size_t>(entry.st_size) != text.size()) return false;
  const TFileHandle file(
      openat(folder.Handle().Handle(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  std::string bytes(text.size(), '\0');
  return file.Get() >= 0 && ReadFully(file.Get(), bytes.data(), bytes.size()) && bytes == text;
}

// For each listed picture, the first entry of the list that is the same file:
// the entries sorted by file and place, four bytes each.
class TFirstEntries {
public:
  explicit TFirstEntries(const std::vector<TSource>& sources) : FSources(sources) {
    FOrder.reserve(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
      if (sources[i].Known()) FOrder.push_back(static_cast<std::uint32_t>(i));
    std::sort(FOrder.begin(), FOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
      return std::pair(sources[a].File, a) < std::pair(sources[b].File, b);
    });
  }

  std::size_t Of(const TSource& source, std::size_t index) const {
    if (!source.Known()) return index;
    return *std::lower_bound(
        FOrder.begin(), FOrder.end(), source.File,
        [&](std::uint32_t entry, const TFileIdentity& file) { return FSources[entry].File < file; });
  }

  TFileIdentitySet Files() const {
    std::vector<TFileIdentity> files;
    files.reserve(FOrder.size());
    for (const std::uint32_t entry : FOrder) files.push_back(FSources[entry].File);
    return TFileIdentitySet(std::move(files));
  }

private:
  const std::vector<TSource>& FSources;
  std::vector<std::uint32_t> FOrder;
};

class TPicturePlanner {
public:
  TPicturePlanner(const TAlbumFolder& folder, TAlbumPlan& plan, int pageCount, const TWebOptions& web)
      : FFolder(folder),
        FPlan(plan),
        FNames(pageCount, web.Index,
               [&plan](std::uint32_t owner) { return std::string_view(plan.Pictures[owner].Name); }),
        FNameLimit(folder.NameLimit()),
        FWebCopyMade(WebCopyMadeWord(web)) {}

  // The name itself is always tried first: a same-named picture before may
  // have passed it over because this very picture lies there.
  // `look`: what stands at the name itself, when it was looked at ahead.
  TPlannedFile Place(std::size_t index, const std::string& path, const TSource& source, bool webCopy, bool cleaned,
                     bool asJpeg, const TLook* look = nullptr) {
    const std::string name = asJpeg ? WebCopyName(ExtractFileName(path)) : ExtractFileName(path);
    const TWanted wanted{path, source, webCopy, cleaned};
    if (auto placed = TryNumber(index, name, 1, wanted, look)) return *placed;
    for (int number = std::max(2, FNames.FirstNumber(name));; ++number)
      if (auto placed = TryNumber(index, name, number, wanted)) return *placed;
  }

  // The name a picture tries first.
  std::string FirstCandidate(const std::string& path, bool asJpeg) const {
    return TNameRegister::Candidate(asJpeg ? WebCopyName(ExtractFileName(path)) : ExtractFileName(path), 1, FNameLimit);
  }

private:
  enum class TCandidate { Usable, HeldByListedPicture, HeldByOthers };

  // The picture and how it goes in.
  struct TWanted {
    const std::string& Path;
    const TSource& Source;
    bool WebCopy;
    bool Cleaned;
    // Its bytes are the album's, not the picture's.
    bool Generated() const { return WebCopy || Cleaned; }
  };

  std::optional<TPlannedFile> TryNumber(std::size_t index, const std::string& name, int number, const TWanted& wanted,
                                        const TLook* look = nullptr) {
    std::string candidate = TNameRegister::Candidate(name, number, FNameLimit);
    if (FNames.Taken(candidate)) return std::nullopt;
    TPlannedFile placed;
    switch (Fit(candidate, wanted, placed, look)) {
      case TCandidate::HeldByListedPicture: return std::nullopt;
      case TCandidate::HeldByOthers: TellOnce(index, std::move(candidate)); return std::nullopt;
      case TCandidate::Usable: break;
    }
    FNames.Claim(name, number, candidate, static_cast<std::uint32_t>(index));
    placed.Name = std::move(candidate);
    placed.WebCopy = wanted.WebCopy;
    placed.Cleaned = wanted.Cleaned;
    return placed;
  }

  // A web copy never stands in for the picture itself or for the user's file
  // with its bytes: it is not those bytes.
  TCandidate Fit(const std::string& candidate, const TWanted& wanted, TPlannedFile& placed, const TLook* look) const {
    struct stat entry {};
    const bool found = look != nullptr ? look->Found : FFolder.Entry(candidate, entry);
    if (look != nullptr) entry = look->Entry;
    // Nothing there, or a folder that cannot be looked into (creating the copy
    // then fails with the create error).
    if (!found) return Use(placed, TFileAction::Create);
    if (IsSameFile(entry, wanted.Source))
      return wanted.Generated() ? TCandidate::HeldByOthers : Use(placed, TFileAction::InPlace);
    if (S_ISREG(entry.st_mode) && FPlan.Sources.contains(TFileIdentity::Of(entry)))
      return TCandidate::HeldByListedPicture;
    if (const auto own = OwnFileAt(FFolder, candidate, entry, look)) {
      const std::string_view made = wanted.WebCopy   ? std::string_view(FWebCopyMade)
                                    : wanted.Cleaned ? MadeByCleaning
                                                     : MadeByCopy;
      if (IsUpToDate(entry, *own, wanted.Source, made)) return Use(placed, TFileAction::Keep);
      return Use(placed, TFileAction::Replace, TFileIdentity::Of(entry));
    }
    if (!wanted.Generated() && IsUsersFile(entry) &&
        HasSameBytes(FFolder, candidate, entry, wanted.Path, wanted.Source))
      return Use(placed, TFileAction::Identical);
    return TCandidate::HeldByOthers;
  }

  // A name held by a file not the album's is told for the first picture that
  // passes over it.
  void TellOnce(std::size_t index, std::string name) {
    if (FTold.insert(name).second) FPlan.TakenNames.push_back({index, std::move(name)});
  }

  static TCandidate Use(TPlannedFile& placed, TFileAction action, TFileIdentity replaced = {}) {
    placed.Action = action;
    placed.Replaced = replaced;
    return TCandidate::Usable;
  }

  const TAlbumFolder& FFolder;
  TAlbumPlan& FPlan;
  TNameRegister FNames;
  std::size_t FNameLimit;
  std::string FWebCopyMade;
  std::unordered_set<std::string> FTold;
};

TPlannedFile PlanArrow(const std::string& programFolder, const char* name, const TAlbumFolder& folder) {
  const std::string path = programFolder + name;
  const TSource source = StampOfPath(path);
  struct stat entry {};
  if (!folder.Entry(name, entry)) return {name, TFileAction::Create};
  if (IsSameFile(entry, source)) return {name, TFileAction::InPlace};
  if (const auto own = folder.OwnFile(name, entry)) {
    if (own->Made == MadeByCopy && own->Source.Known() && own->Source == source) return {name, TFileAction::Keep};
    return {.Name = name, .Action = TFileAction::Replace, .Replaced = TFileIdentity::Of(entry)};
  }
  if (HasSameBytes(folder, name, entry, path, source)) return {name, TFileAction::Identical};
  throw NotTheAlbumsFile(folder, name);
}

// `unrecorded`: without a record, a page of the user's may still hold the
// very text the album writes there: it is used as it is once the pictures'
// names tell that text (CheckUnrecordedPages).
TPlannedPage PlanFixedPage(const std::string& name, const TAlbumFolder& folder, bool unrecorded = false,
                           const TLook* look = nullptr) {
  struct stat entry {};
  const bool found = look != nullptr ? look->Found : folder.Entry(name, entry);
  if (look != nullptr) entry = look->Entry;
  if (!found) return {.Action = TFileAction::Create};
  if (const auto own = OwnFileAt(folder, name, entry, look))
    return {.Replaced = TFileIdentity::Of(entry),
            .Digest = own->Digest,
            .Size = entry.st_size <= INT32_MAX ? static_cast<std::int32_t>(entry.st_size) : -1,
            .Action = TFileAction::Replace};
  if (unrecorded && !folder.HasRecord() && !folder.FromPages() && IsUsersFile(entry))
    return {.Replaced = TFileIdentity::Of(entry), .Action = TFileAction::Identical};
  throw NotTheAlbumsFile(folder, name);
}

// The pages' entries are looked at ahead on the workers.
void PlanPages(int count, const TAlbumFolder& folder, TWorkerPool* pool, TAlbumPlan& plan) {
  plan.Pages.reserve(static_cast<std::size_t>(count));
  TLooksAhead looks(pool, folder, static_cast<std::size_t>(count),
                    [](std::size_t n) { return PageFileName(static_cast<int>(n)); });
  for (int n = 0; n < count; ++n)
    plan.Pages.push_back(PlanFixedPage(PageFileName(n), folder, true, &looks.At(static_cast<std::size_t>(n))));
}

// The pictures' status, taken on the workers.
std::vector<TSource> StampsOf(const TPicturePaths& paths, TWorkerPool* pool) {
  std::vector<TSource> sources(paths.size());
  TWorkerPool::RunInPieces(pool, paths.size(), LooksAJob, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) sources[i] = StampOfPath(paths.CString(i));
  });
  return sources;
}

void CheckUnrecordedPages(const TAlbumValues& values, const TAlbumFolder& folder, const TAlbumPlan& plan) {
  const int count = static_cast<int>(plan.Pages.size());
  for (int n = 0; n < count; ++n) {
    if (plan.Pages[static_cast<std::size_t>(n)].Action != TFileAction::Identical) continue;
    TStringList page;
    if (plan.Web.Modern())
      AddModernPageLines(page, ModernPageValues(values, plan, n), plan.Web.Place);
    else
      AddPageLines(page, {n, count, values.Title, values.Author, plan.Pictures[static_cast<std::size_t>(n)].Name});
    const std::string name = PageFileName(n);
    struct stat entry {};
    if (!folder.Entry(name, entry) || !HoldsText(folder, name, entry, page.Text()))
      throw NotTheAlbumsFile(folder, name);
  }
}

// The thumbnail folder is the album's when the record knows it (TAlbumFolder
// opened it then); anything else at its name is the user's.
TFileAction PlanThumbnailFolder(const TAlbumFolder& folder) {
  const std::string name(ThumbnailFolderName);
  struct stat entry {};
  if (!folder.Entry(name, entry)) return TFileAction::Create;
  if (folder.Thumbnails() != nullptr) return TFileAction::Keep;
  throw NotTheAlbumsFile(folder, name);
}

// The size of a thumbnail the album keeps, read from its header; nothing when
// it cannot be read, and it is made anew.
std::optional<TPictureSize> KeptThumbnailSize(const TAlbumFolder& folder, const std::string& recordName) {
  const TFileHandle file(openat(folder.Thumbnails()->Handle(), std::string(NameInThumbnailFolder(recordName)).c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) return std::nullopt;
  try {
    return JpegPictureSize(file.Get());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

class TThumbnailPlanner {
public:
  TThumbnailPlanner(const TAlbumFolder& folder, int box, bool doubled)
      : FFolder(folder), FBox(box), FDoubled(doubled), FMade(ThumbnailMadeWord(box)) {}

  int Box() const { return FBox; }

  // `known`: the size the run knows the kept thumbnail to have.
  TPlannedThumbnail Place(const std::string& pictureName, const TSource& source, TPictureKind kind,
                          std::optional<TPictureSize> known) const {
    TPlannedThumbnail planned;
    planned.Box = FBox;
    std::string name = FDoubled ? std::string(ThumbnailFolderName) + "/" + DoubleThumbnailFileName(pictureName)
                                : ThumbnailRecordName(pictureName);
    struct stat entry {};
    if (FFolder.Thumbnails() != nullptr && FFolder.Entry(name, entry)) {
      const auto own = FFolder.OwnFile(name, entry);
      if (!own) throw NotTheAlbumsFile(FFolder, name);
      if (source.Known() && own->Made == FMade && own->Source == source) {
        if (const auto size = known ? known : KeptThumbnailSize(FFolder, name)) {
          planned.File = {std::move(name), TFileAction::Keep};
          planned.Size = *size;
          return planned;
        }
      }
      planned.File = {.Name = std::move(name), .Action = TFileAction::Replace, .Replaced = TFileIdentity::Of(entry)};
    } else {
      planned.File = {std::move(name), TFileAction::Create};
    }
    // A picture no thumbnail can be made of gets a tile with its name.
    if (kind == TPictureKind::Other) planned.File.Name.clear();
    return planned;
  }

private:
  const TAlbumFolder& FFolder;
  int FBox;
  bool FDoubled;
  std::string FMade;
};

// The size the run knows picture i's thumbnail in that box to have.
std::optional<TPictureSize> KnownThumbnailSize(const TAlbumPlan& plan, std::size_t i, int box) {
  if (plan.Facts == nullptr) return std::nullopt;
  const std::optional<TKnownPicture> known = plan.Facts->Known(i);
  return known ? known->ThumbnailSize(box) : std::nullopt;
}

void PlanThumbnails(const TThumbnailPlanner& planner, const std::vector<TSource>& sources,
                    const std::vector<TPictureSurvey>& surveys, TAlbumPlan& plan) {
  const std::size_t start = plan.Thumbnails.size();
  std::unordered_map<std::string_view, std::size_t> firstEntries;  // a picture's name: its first entry
  for (std::size_t i = 0; i < plan.Pictures.size(); ++i) {
    CheckStop();
    const TPlannedFile& picture = plan.Pictures[i];
    if (picture.Action != TFileAction::Repeat) {
      firstEntries.emplace(picture.Name, i);
      plan.Thumbnails.push_back(
          planner.Place(picture.Name, sources[i], surveys[i].Kind, KnownThumbnailSize(plan, i, planner.Box())));
      continue;
    }
    // A repeated picture shows the thumbnail of its first entry, or none.
    TPlannedThumbnail repeated = plan.Thumbnails[start + firstEntries.at(picture.Name)];
    repeated.File.Action = TFileAction::Repeat;
    plan.Thumbnails.push_back(std::move(repeated));
  }
}

void PlanIndex(const TAlbumFolder& folder, const TWebOptions& web, const std::vector<TSource>& sources,
               const std::vector<TPictureSurvey>& surveys, TAlbumPlan& plan) {
  plan.Index = true;
  plan.IndexPage = PlanFixedPage(std::string(IndexFileName), folder);
  plan.ThumbnailFolder = PlanThumbnailFolder(folder);
  const int doubleSize = web.Modern() ? DoubleThumbnailSize(web.ThumbnailSize) : 0;
  plan.Thumbnails.reserve(plan.Pictures.size() * (doubleSize > 0 ? 2 : 1));
  PlanThumbnails(TThumbnailPlanner(folder, web.ThumbnailSize, false), sources, surveys, plan);
  if (doubleSize > 0) PlanThumbnails(TThumbnailPlanner(folder, doubleSize, true), sources, surveys, plan);
}

// The record is the album's own hidden file: a regular file of the user's at
// its name is taken for an earlier record, whatever its state.
TPlannedFile PlanRecord(const TAlbumFolder& folder) {
  const std::string name(RecordFileName);
  struct stat entry {};
  if (!folder.Entry(name, entry)) return {name, TFileAction::Create};
  if (IsUsersFile(entry)) return {.Name = name, .Action = TFileAction::Replace, .Replaced = TFileIdentity::Of(entry)};
  throw NotTheAlbumsFile(folder, name);
}

// What the web options need to know of each picture, read before anything is
// planned; nothing without them.
std::vector<TPictureSurvey> SurveyPictures(const TAlbumValues& values, const TWebOptions& web,
                                           const TAlbumPictures* facts) {
  std::vector<TPictureSurvey> surveys;
  if (!web.Any()) return surveys;
  surveys.reserve(values.Pictures.size());
  for (std::size_t i = 0; i < values.Pictures.size(); ++i) {
    CheckStop();
    surveys.push_back(facts != nullptr ? SurveyOf(facts->Known(i), web)
                                       : SurveyPicture(std::string(values.Pictures[i]), web));
  }
  return surveys;
}

void CollectWarnings(const TAlbumValues& values, const std::vector<TPictureSurvey>& surveys, const TWebOptions& web,
                     TAlbumPlan& plan) {
  for (std::size_t i = 0; i < surveys.size(); ++i)
    if (std::string warning = SurveyWarning(std::string(values.Pictures[i]), surveys[i], web); !warning.empty())
      plan.Warnings.push_back(std::move(warning));
}

}  // namespace

TFileStamp StampOfPath(const std::string& path) { return StampOfPath(path.c_str()); }

TFileStamp StampOfPath(const char* path) {
  struct stat info {};
  if (stat(path, &info) == 0 && S_ISREG(info.st_mode)) return TFileStamp::Of(info);
  return {};
}

TPictureStamps::TPictureStamps(const TPicturePaths& paths, TWorkerPool* pool)
    : FStamps(paths.size()), FBatch(pool, paths.size(), LooksAJob, [this, &paths](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) FStamps[i] = StampOfPath(paths.CString(i));
      }) {}

std::vector<TFileStamp> TPictureStamps::Take() {
  FBatch.Wait();
  return std::move(FStamps);
}

TAlbumPlan PlanAlbum(const TAlbumValues& values, const TAlbumFolder& folder, const TWebOptions& web,
                     TAlbumPictures* facts, TWorkerPool* pool, TPictureStamps* stamps) {
  TAlbumPlan plan;
  plan.Web = web;
  plan.Facts = facts;
  plan.Record = PlanRecord(folder);
  // The modern pages show no arrows: nothing at their names is looked at.
  plan.CopiesArrows = !web.Modern();
  for (std::size_t i = 0; i < ArrowNames.size(); ++i)
    plan.Arrows[i] = plan.CopiesArrows ? PlanArrow(values.ProgramFolder, ArrowNames[i], folder)
                                       : TPlannedFile{ArrowNames[i], TFileAction::InPlace};
  const int pageCount = static_cast<int>(values.Pictures.size());
  PlanPages(pageCount, folder, pool, plan);

  std::vector<TSource> sources;
  if (facts != nullptr) {
    sources.reserve(values.Pictures.size());
    for (std::size_t i = 0; i < values.Pictures.size(); ++i) sources.push_back(facts->Stamp(i));
  } else {
    sources = stamps != nullptr ? stamps->Take() : StampsOf(values.Pictures, pool);
  }
  assert(sources.size() == values.Pictures.size());
  const TFirstEntries firstEntries(sources);
  plan.Sources = firstEntries.Files();
  const std::vector<TPictureSurvey> surveys = SurveyPictures(values, web, facts);
  CollectWarnings(values, surveys, web, plan);

  TPicturePlanner planner(folder, plan, pageCount, web);
  plan.Pictures.reserve(sources.size());
  const auto asJpeg = [&](std::size_t i) { return !surveys.empty() && surveys[i].BecomesJpeg; };
  TLooksAhead looks(pool, folder, sources.size(),
                    [&](std::size_t i) { return planner.FirstCandidate(std::string(values.Pictures[i]), asJpeg(i)); });
  for (std::size_t i = 0; i < sources.size(); ++i) {
    CheckStop();
    const std::size_t first = firstEntries.Of(sources[i], i);
    const bool webCopy = !surveys.empty() && surveys[i].WantsWebCopy;
    const bool cleaned = !surveys.empty() && surveys[i].WantsCleaning;
    const TLook& look = looks.At(i);
    plan.Pictures.push_back(
        first < i ? TPlannedFile{plan.Pictures[first].Name, TFileAction::Repeat}
                  : planner.Place(i, std::string(values.Pictures[i]), sources[i], webCopy, cleaned, asJpeg(i), &look));
    if (web.PublishesForWeb()) plan.Pictures.back().Kept = KeptMetadata(surveys[i], web);
  }
  plan.Published = web.PublishesForWeb();
  CheckUnrecordedPages(values, folder, plan);
  if (web.Index) PlanIndex(folder, web, sources, surveys, plan);
  plan.SourceStamps = std::move(sources);
  return plan;
}
