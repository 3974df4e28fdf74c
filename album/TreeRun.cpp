#include "album/TreeRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "album/AlbumAssembly.h"
#include "album/AlbumChanged.h"
#include "album/AlbumRecord.h"
#include "album/AlbumWriter.h"
#include "album/DeferredProgress.h"
#include "album/IndexPage.h"
#include "album/KnownPictures.h"
#include "album/PageText.h"
#include "album/SharedWorkers.h"
#include "album/TakenAt.h"
#include "album/TreeTexts.h"
#include "base/Exceptions.h"
#include "base/FileIdentity.h"
#include "base/FolderHandle.h"
#include "base/MessageTexts.h"
#include "base/OpenFiles.h"
#include "base/StopRequest.h"
#include "base/StringList.h"
#include "base/WorkerPool.h"
#include "imaging/PictureFacts.h"
#include "imaging/Thumbnailer.h"

namespace {

std::string Joined(const std::string& path, const std::string& name) {
  if (name.empty()) return path;
  return path.empty() || path.back() == '/' ? path + name : path + "/" + name;
}

std::optional<TFileIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return TFileIdentity::Of(info);
}

// A file of the source as the album reads it, once: its kind by its first
// bytes and all else the album asks of it.
std::optional<TKnownPicture> ReadPicture(int folderHandle, const std::string& name) {
  const int file = openat(folderHandle, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file < 0) return std::nullopt;
  struct stat info {};
  std::optional<TKnownPicture> picture;
  if (fstat(file, &info) == 0 && S_ISREG(info.st_mode)) picture = ReadKnownPicture(file, info);
  close(file);
  return picture;
}

std::string DayOf(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm day{};
  gmtime_r(&time, &day);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &day);
  return text;
}

// Notes the name of the first thumbnail the album's run tells of: its first
// picture's, the cover its parent shows.
class TCoverWatch : public TAlbumProgress {
public:
  explicit TCoverWatch(TAlbumProgress* next) : FNext(next) {}
  const std::string& Cover() const { return FCover; }

  void Warning(const std::string& message) override {
    Pass([&](TAlbumProgress& p) { p.Warning(message); });
  }
  void NameTaken(const TAlbumFile& picture, std::string_view taken) override {
    Pass([&](TAlbumProgress& p) { p.NameTaken(picture, taken); });
  }
  void FileStarted(const TAlbumFile& file) override {
    Pass([&](TAlbumProgress& p) { p.FileStarted(file); });
  }
  void FileDone(const TAlbumFile& file) override {
    if (file.Kind == TFileKind::Thumbnail && FCover.empty()) FCover = std::string(file.Name);
    Pass([&](TAlbumProgress& p) { p.FileDone(file); });
  }
  void PictureCopied(int copied, int total) override {
    Pass([&](TAlbumProgress& p) { p.PictureCopied(copied, total); });
  }
  void ThumbnailMade(int made, int total) override {
    Pass([&](TAlbumProgress& p) { p.ThumbnailMade(made, total); });
  }
  void PageWritten(int written, int total) override {
    Pass([&](TAlbumProgress& p) { p.PageWritten(written, total); });
  }
  void StaleCopy(std::string_view name) override {
    Pass([&](TAlbumProgress& p) { p.StaleCopy(name); });
  }
  void LocationsPublished(int pictures) override {
    Pass([&](TAlbumProgress& p) { p.LocationsPublished(pictures); });
  }
  void PictureDamaged(std::string_view picture, const std::string& problem, bool decoded) override {
    Pass([&](TAlbumProgress& p) { p.PictureDamaged(picture, problem, decoded); });
  }

private:
  template <typename F>
  void Pass(F tell) {
    if (FNext) tell(*FNext);
  }
  TAlbumProgress* FNext;
  std::string FCover;
};

// What a parent needs of a sub-album once it is written.
struct TWritten {
  std::string Cover;  // the thumbnail's path below the sub-album's folder, as named
  int CoverWidth = 0;
  int CoverHeight = 0;
  std::optional<std::int64_t> First;  // the dates of its pictures and its sub-albums'
  std::optional<std::int64_t> Last;
  // The folder as made or checked under the run's lock: its album is written
  // into this very folder, nothing put at its path meanwhile.
  std::optional<TFileIdentity> Folder;
};

// What an album's run is given; the run points into it.
struct TAlbumInput {
  TAlbumValues Values;
  TAlbumPlace Place;
  TKnownPictures Others;
  std::unordered_set<std::string> FilesBeside;
  TAlbumRun Run;
};

// An album checked ahead on a worker, while the albums before it are written:
// whether it stands as it would be written, and what its run told.
struct TAlbumCheck {
  std::unique_ptr<TAlbumInput> Input;
  TDeferredProgress Told;
  bool Unchanged = false;
  std::size_t Job = 0;
};

// An album larger than this is checked in its turn: its run spreads over the
// workers itself, and a check that found it changed would cost much.
constexpr std::size_t MostPicturesChecked = 2000;
// Checks that found their albums changed, one after another, before the
// rest of the tree is written without checks.
constexpr std::size_t MostChangedInARow = 64;
// The most files a check holds open at once: the album folder and the
// thumbnail folder, a listing of each, the record and a file looked at.
constexpr std::size_t DescriptorsPerCheck = 8;

class TTreeWriter {
public:
  TTreeWriter(const TTreeValues& values, const TAlbumRun& run, TTreeProgress& progress)
      : FValues(values), FRun(run), FProgress(progress) {
    FTree = std::make_unique<TSourceTree>(
        values.Source, IdentityOf(values.Folder),
        [this](int handle, const std::string& name, const std::string& folderPath, const struct stat& info) {
          return IsPicture(handle, name, folderPath, info);
        },
        Workers(), [this](const std::string& folderPath) { ReadRecordAhead(folderPath); });
    FWritten.resize(FTree->Folders().size());
    FRecorded.reset();
    while (!FRecordsAhead.empty()) RecordReadAhead({});
    FKnown.Seal();
  }

  TTreeSummary Write() {
    TTreeSummary summary{0, 0, FTree->SkippedFiles(), FTree->Warnings()};
    if (FTree->Folders().empty()) return summary;
    // One lock on the album folder for the whole run; each album of the tree
    // is written into the folder it was made or found as, children before
    // parents, the top album last.
    TFolderHandle top(FValues.Folder);
    if (top.Opened() && !top.LockExclusive())
      throw EFCreateError(Format(MessageTexts::STreeFolderBusy, {FValues.Folder}), EBUSY);
    struct stat topInfo {};
    if (top.Opened() && fstat(top.Handle(), &topInfo) == 0) FWritten[0].Folder = TFileIdentity::Of(topInfo);
    if (!FRun.DryRun) MakeFolders(top);
    FChecks.resize(FTree->Folders().size());
    FToConsider = FTree->Folders().size();
    for (std::size_t i = FTree->Folders().size(); i-- > 0;) {
      CheckAhead(i);
      WriteAlbum(i, summary);
    }
    if (FRun.Clean) CleanGoneAlbums();
    return summary;
  }

private:
  // Every sub-album's folder, each made and opened under its parent's open
  // folder, a link at its name not followed.
  void MakeFolders(const TFolderHandle& top) {
    std::vector<std::unique_ptr<TFolderHandle>> handles(FTree->Folders().size());
    const auto& folders = FTree->Folders();
    for (std::size_t i = 1; i < folders.size(); ++i) {
      CheckStop();
      const TFolderHandle& parent = folders[i].Parent == 0 ? top : *handles[folders[i].Parent];
      const std::string& name = folders[i].AlbumName;
      if (mkdirat(parent.Handle(), name.c_str(), 0777) == 0)
        FProgress.FolderMade(AlbumFolder(i));
      else if (errno != EEXIST)
        throw EFCreateError(Format(MessageTexts::SFCreateError, {AlbumFolder(i)}), errno);
      handles[i] = std::make_unique<TFolderHandle>(parent, name);
      struct stat made {};
      if (!handles[i]->Opened() || fstat(handles[i]->Handle(), &made) != 0)
        throw EFCreateError(Format(MessageTexts::STreeNotAFolder, {AlbumFolder(i)}), handles[i]->Error());
      FWritten[i].Folder = TFileIdentity::Of(made);
    }
  }

  std::string AlbumFolder(std::size_t i) const { return Joined(FValues.Folder, FTree->AlbumPath(i)); }

  // Once every album of the tree is written, under the run's lock.
  void CleanGoneAlbums() {
    std::unordered_set<std::string> albums;
    for (std::size_t i = 0; i < FTree->Folders().size(); ++i) albums.insert(FTree->AlbumPath(i));
    for (const TGoneAlbum& gone : ::CleanGoneAlbums(FValues.Folder, albums, FRun.DryRun)) FProgress.AlbumGone(gone);
  }

  // A picture is what the picture layer knows by its first bytes; one the
  // record of its folder's album knows by its stamp is not read again. What
  // is known of each file is kept for its album's run.
  bool IsPicture(int handle, const std::string& name, const std::string& folderPath, const struct stat& info) {
    std::optional<TKnownPicture> known;
    if (const TKnownPictures* recorded = RecordedIn(folderPath)) known = recorded->Find(TFileStamp::Of(info));
    if (!known) known = ReadPicture(handle, name);
    if (!known) return false;
    FKnown.Add(*known);
    return known->Kind != TPictureKind::Other;
  }

  // What the record of the album at the folder's place knows, read once for
  // the folder's files. A folder renamed or numbered finds none there, and
  // its pictures are read.
  const TKnownPictures* RecordedIn(const std::string& folderPath) {
    if (!FRecorded || FRecordedPath != folderPath) {
      FRecorded = RecordReadAhead(folderPath);
      if (!FRecorded)
        FRecorded = std::make_unique<TAlbumRecord>(TFolderHandle(Joined(FValues.Folder, folderPath)), true);
      FRecordedPath = folderPath;
      if (FRecorded->Pictures() != nullptr) FRecordedFolders.insert(folderPath);
    }
    return FRecorded->Pictures();
  }

  // While the walk reads the folders below, the record of a folder whose
  // files are asked of later is read on a worker.
  void ReadRecordAhead(const std::string& folderPath) {
    TRecordAhead& ahead = FRecordsAhead.emplace_back();
    ahead.Path = folderPath;
    ahead.Job = FWorkers.Started()->Submit([this, &ahead] {
      ahead.Record = std::make_unique<TAlbumRecord>(TFolderHandle(Joined(FValues.Folder, ahead.Path)), true);
    });
  }

  // The record read ahead for the folder, in the order the walk told them;
  // those of folders whose files were not asked of are passed over.
  std::unique_ptr<TAlbumRecord> RecordReadAhead(const std::optional<std::string>& folderPath) {
    while (!FRecordsAhead.empty()) {
      TRecordAhead& ahead = FRecordsAhead.front();
      FWorkers.Started()->Wait(ahead.Job);
      std::unique_ptr<TAlbumRecord> record = ahead.Path == folderPath ? std::move(ahead.Record) : nullptr;
      FRecordsAhead.pop_front();
      if (record) return record;
    }
    return nullptr;
  }

  // As the walk found it; read anew only for a picture it could not read.
  std::optional<std::int64_t> TakenAt(const std::string& path, const TFileStamp& stamp) const {
    if (const auto known = FKnown.Find(stamp)) return TakenAtOf(*known);
    return PictureTakenAt(path);
  }

  std::vector<std::string> SortedPictures(std::size_t i) {
    const std::string folder = Joined(FValues.Source, FTree->SourcePath(i));
    std::vector<std::string> paths;
    paths.reserve(FTree->Folders()[i].Pictures.size());
    std::unordered_map<std::string, std::optional<std::int64_t>> taken;
    const TTreeFolder& found = FTree->Folders()[i];
    for (std::size_t k = 0; k < found.Pictures.size(); ++k) {
      paths.push_back(Joined(folder, found.Pictures[k]));
      const auto moment = TakenAt(paths.back(), found.Stamps[k]);
      taken.emplace(paths.back(), moment);
      NoteDate(FWritten[i], moment);
    }
    SortPictures(paths, FValues.Order, [&](const std::string& path) { return taken[path]; });
    return paths;
  }

  static void NoteDate(TWritten& written, std::optional<std::int64_t> moment) {
    if (!moment) return;
    if (!written.First || *moment < *written.First) written.First = moment;
    if (!written.Last || *moment > *written.Last) written.Last = moment;
  }

  TAlbumPlace PlaceOf(std::size_t i) const {
    TAlbumPlace place;
    std::vector<std::size_t> chain;
    for (std::size_t k = i; k != TTreeFolder::NoParent; k = FTree->Folders()[k].Parent) chain.push_back(k);
    for (std::size_t step = chain.size(); step-- > 0;) {
      std::string link;
      for (std::size_t up = 0; up < step; ++up) link += "../";
      const std::size_t k = chain[step];
      place.Trail.push_back({k == 0 ? std::string(MessageTexts::STreeHome) : FTree->Folders()[k].SourceName,
                             link + std::string(IndexFileName)});
    }
    for (const std::size_t sub : FTree->Folders()[i].SubAlbums) place.SubAlbums.push_back(TileOf(sub));
    return place;
  }

  TSubAlbumTile TileOf(std::size_t sub) const {
    const TTreeFolder& folder = FTree->Folders()[sub];
    const TWritten& written = FWritten[sub];
    const std::string base = PercentEncode(folder.AlbumName) + "/";
    TSubAlbumTile tile{folder.SourceName, base + std::string(IndexFileName), {}, 0, 0, folder.PicturesBelow, {}, {}};
    if (!written.Cover.empty() && written.CoverWidth > 0) {
      tile.Cover = base + written.Cover;
      tile.CoverWidth = written.CoverWidth;
      tile.CoverHeight = written.CoverHeight;
    }
    if (written.First) tile.FirstTaken = DayOf(*written.First);
    if (written.Last) tile.LastTaken = DayOf(*written.Last);
    return tile;
  }

  std::unique_ptr<TAlbumInput> InputOf(std::size_t i) {
    const TTreeFolder& folder = FTree->Folders()[i];
    auto input = std::make_unique<TAlbumInput>();
    input->Values = {AlbumFolder(i), i == 0 ? FValues.Title : folder.SourceName, FValues.Author, SortedPictures(i),
                     FValues.ProgramFolder};
    for (const std::size_t sub : folder.SubAlbums) {
      NoteDate(FWritten[i], FWritten[sub].First);
      NoteDate(FWritten[i], FWritten[sub].Last);
    }
    input->Place = PlaceOf(i);
    TAlbumRun& run = input->Run;
    run = FRun;
    run.Web.Place = &input->Place;
    if (!FRun.DryRun) run.ExpectedFolder = FWritten[i].Folder;
    run.FolderLockedByCaller = i == 0;
    run.Known = &FKnown;
    for (const TFileStamp& stamp : folder.Others)
      if (const auto known = FKnown.Find(stamp)) input->Others.Add(*known);
    run.KnownBeside = &input->Others;
    input->FilesBeside.insert(folder.OtherNames.begin(), folder.OtherNames.end());
    input->FilesBeside.insert(folder.Pictures.begin(), folder.Pictures.end());
    run.FilesBeside = &input->FilesBeside;
    run.SharedWorkers = &FWorkers;
    return input;
  }

  // The workers that read the source and check albums ahead; none one after
  // another, and no checks in a dry run.
  TWorkerPool* Workers() {
    const unsigned workers = TAlbumWriter::WorkerCount(FRun);
    return workers > 1 ? FWorkers.Pool(workers) : nullptr;
  }
  TWorkerPool* Checkers() { return FRun.DryRun ? nullptr : Workers(); }

  // Worth checking ahead of album `turn`: an album the last run wrote (its
  // record knows its pictures), not too large, whose sub-albums are written.
  bool WorthChecking(std::size_t k, std::size_t turn) const {
    const TTreeFolder& folder = FTree->Folders()[k];
    if (folder.Pictures.size() > MostPicturesChecked) return false;
    for (const std::size_t sub : folder.SubAlbums)
      if (sub <= turn) return false;
    return FRecordedFolders.count(FTree->SourcePath(k)) != 0;
  }

  // Before album `turn` is written, the albums after it are checked on the
  // workers, a few per worker ahead, each on its own: without workers of the
  // pool, with nothing written, giving up where it would write.
  void CheckAhead(std::size_t turn) {
    TWorkerPool* pool = Checkers();
    if (pool == nullptr) return;
    const std::size_t window = 2 * static_cast<std::size_t>(pool->Workers());
    // The checks take a small part of the open files the process has left,
    // so the albums written meanwhile find theirs.
    if (!FRoomForChecks) FRoomForChecks = FreeDescriptors(0) >= 4 * DescriptorsPerCheck * window;
    if (!*FRoomForChecks) return;
    while (FChecking < window && FToConsider > 0) {
      const std::size_t k = --FToConsider;
      if (k >= turn || !WorthChecking(k, turn)) continue;
      auto check = std::make_unique<TAlbumCheck>();
      check->Input = InputOf(k);
      TAlbumCheck& checked = *check;
      FChecks[k] = std::move(check);
      checked.Job = pool->Submit([&checked] { checked.Unchanged = StandsUnchanged(checked); });
      ++FChecking;
    }
  }

  static bool StandsUnchanged(TAlbumCheck& check) {
    TAlbumRun run = check.Input->Run;
    run.GiveUpOnWrite = true;
    run.SharedWorkers = nullptr;
    run.Workers = 1;
    try {
      TStringList pageBuffer;
      CreateAlbum(check.Input->Values, pageBuffer, &check.Told, run);
      return true;
    } catch (...) {  // changed, or failing: written in its turn, which tells why
      return false;
    }
  }

  // The album's check, once done; nullptr when it was not checked.
  std::unique_ptr<TAlbumCheck> CheckOf(std::size_t i) {
    std::unique_ptr<TAlbumCheck> check = std::move(FChecks[i]);
    if (!check) return nullptr;
    --FChecking;
    FWorkers.Started()->Wait(check->Job);
    // A tree whose albums all changed (a new author) is not checked twice over.
    FChangedInARow = check->Unchanged ? 0 : FChangedInARow + 1;
    if (FChangedInARow > MostChangedInARow) FToConsider = 0;
    return check;
  }

  void WriteAlbum(std::size_t i, TTreeSummary& summary) {
    CheckStop();
    const std::unique_ptr<TAlbumCheck> check = CheckOf(i);
    const std::unique_ptr<TAlbumInput> input = check ? std::move(check->Input) : InputOf(i);
    const TAlbumValues& values = input->Values;
    TCoverWatch watch(FProgress.AlbumStarted(FTree->AlbumPath(i), values.Folder, values.Pictures.size()));
    if (check && check->Unchanged) {
      check->Told.TellTo(watch);
    } else {
      // A dry run tells a new sub-album's folder, and then its files as in an
      // empty folder.
      if (FRun.DryRun && !IdentityOf(values.Folder)) {
        FProgress.FolderMade(values.Folder);
        input->Run.FolderToBeMade = true;
      }
      TStringList pageBuffer;
      CreateAlbum(values, pageBuffer, &watch, input->Run);
    }
    FProgress.AlbumDone();
    NoteCover(i, watch.Cover());
    if (FWritten[i].Cover.empty()) BorrowCover(i);
    summary.Albums += 1;
    summary.Pictures += values.Pictures.size();
  }

  void NoteCover(std::size_t i, const std::string& cover) {
    if (cover.empty()) return;
    const int file = open(Joined(AlbumFolder(i), cover).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return;
    const TPictureFacts facts = ReadPictureFacts(file);
    close(file);
    // The thumbnail's name below thumbs/, each part encoded for the link.
    const std::size_t slash = cover.find('/');
    FWritten[i].Cover = slash == std::string::npos
                            ? PercentEncode(cover)
                            : PercentEncode(cover.substr(0, slash)) + "/" + PercentEncode(cover.substr(slash + 1));
    FWritten[i].CoverWidth = facts.Width;
    FWritten[i].CoverHeight = facts.Height;
  }

  // An album of sub-albums alone shows the first cover among them.
  void BorrowCover(std::size_t i) {
    for (const std::size_t sub : FTree->Folders()[i].SubAlbums) {
      if (FWritten[sub].Cover.empty()) continue;
      FWritten[i].Cover = PercentEncode(FTree->Folders()[sub].AlbumName) + "/" + FWritten[sub].Cover;
      FWritten[i].CoverWidth = FWritten[sub].CoverWidth;
      FWritten[i].CoverHeight = FWritten[sub].CoverHeight;
      return;
    }
  }

  const TTreeValues& FValues;
  const TAlbumRun& FRun;
  TTreeProgress& FProgress;
  // What the walk learned of the source's files, by their stamps, and the
  // record it last read.
  TKnownPictures FKnown;
  std::unique_ptr<TAlbumRecord> FRecorded;
  std::string FRecordedPath;
  struct TRecordAhead {
    std::string Path;
    std::unique_ptr<TAlbumRecord> Record;
    std::size_t Job = 0;
  };
  std::deque<TRecordAhead> FRecordsAhead;
  // The folders whose record the walk found knowing their pictures.
  std::unordered_set<std::string> FRecordedFolders;
  std::unique_ptr<TSourceTree> FTree;
  std::vector<TWritten> FWritten;
  // The albums checked ahead, by index; how many are under way, and the
  // albums not yet considered for it (those below this index).
  std::vector<std::unique_ptr<TAlbumCheck>> FChecks;
  std::size_t FChecking = 0;
  std::size_t FToConsider = 0;
  std::size_t FChangedInARow = 0;
  std::optional<bool> FRoomForChecks;
  // One pool for every album, started when the first has a file to make;
  // it goes first, once the checks under way are done.
  TSharedWorkers FWorkers;
};

}  // namespace

bool SameFolder(const std::string& a, const std::string& b) {
  const auto first = IdentityOf(a);
  return first && first == IdentityOf(b);
}

TTreeSummary CreateAlbumTree(const TTreeValues& values, TAlbumRun run, TTreeProgress& progress) {
  run.Web.Theme = TAlbumTheme::Modern;
  run.Web.Index = true;
  return TTreeWriter(values, run, progress).Write();
}
