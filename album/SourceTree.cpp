#include "album/SourceTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "album/NameRegister.h"
#include "base/NaturalOrder.h"
#include "base/WorkerPool.h"

namespace {

// A tree deeper than this is not a photo collection but a trap; its deeper
// folders are a warning (ELOOP), the rest is read.
constexpr int MaxDepth = 128;

constexpr const char* NoMediaMarker = ".nomedia";
constexpr const char* AlbumRecordName = ".velumbra-record";

bool IsHidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::string Joined(const std::string& path, const std::string& name) { return path.empty() ? name : path + "/" + name; }

bool HasEntry(int handle, const char* name) {
  struct stat info {};
  return fstatat(handle, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// The entry's type without following a link; DT_UNKNOWN file systems are asked.
unsigned char TypeOf(int handle, const char* name, unsigned char type) {
  if (type != DT_UNKNOWN) return type;
  struct stat info {};
  if (fstatat(handle, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
  if (S_ISDIR(info.st_mode)) return DT_DIR;
  if (S_ISREG(info.st_mode)) return DT_REG;
  if (S_ISLNK(info.st_mode)) return DT_LNK;
  return DT_UNKNOWN;
}

class TOpenFolder {
public:
  TOpenFolder(int parent, const char* name)
      : FHandle(openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)) {}
  ~TOpenFolder() {
    if (FHandle >= 0) close(FHandle);
  }
  TOpenFolder(const TOpenFolder&) = delete;
  TOpenFolder& operator=(const TOpenFolder&) = delete;
  int Handle() const { return FHandle; }

private:
  int FHandle;
};

// The names in an open folder, read through a duplicate of its handle so the
// handle itself stays usable for the entries.
bool ListFolder(int handle, std::vector<std::pair<std::string, unsigned char>>& entries) {
  const int listing = dup(handle);
  if (listing < 0) return false;
  DIR* folder = fdopendir(listing);
  if (folder == nullptr) {
    close(listing);
    return false;
  }
  errno = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") entries.emplace_back(name, entry->d_type);
  }
  const int error = errno;
  closedir(folder);
  errno = error;
  return error == 0;
}

}  // namespace

struct TSourceTree::TFound {
  std::string Name;
  std::vector<std::pair<std::string, TFileStamp>> Pictures;
  std::vector<std::pair<std::string, TFileStamp>> Others;
  std::vector<std::unique_ptr<TFound>> Folders;  // each where the reading of its files finds it
};

// A folder's regular files, their status taken on a worker, and what holds
// the folder open until they are asked of.
struct TSourceTree::TFolderFiles {
  int Handle = -1;
  bool OwnHandle = false;
  std::string Path;
  std::vector<std::string> Names;
  std::vector<struct stat> Status;
  std::vector<char> Regular;
  TFound* Found = nullptr;
  std::optional<std::size_t> Job;

  ~TFolderFiles() {
    if (OwnHandle) close(Handle);
  }
  void TakeStatus() {
    for (std::size_t i = 0; i < Names.size(); ++i)
      Regular[i] =
          fstatat(Handle, Names[i].c_str(), &Status[i], AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(Status[i].st_mode);
  }
};

namespace {

// A folder of more files than this has them looked at as it is read, so
// that the status waiting stays small.
constexpr std::size_t MostFilesAhead = 1024;

}  // namespace

TSourceTree::TSourceTree(const std::string& source, std::optional<TFileIdentity> output, const TPictureTest& isPicture,
                         TWorkerPool* workers, const TFolderAhead& ahead)
    : FOutput(output), FIsPicture(isPicture), FWorkers(workers), FAhead(ahead) {
  TFound top;
  const TOpenFolder folder(AT_FDCWD, source.c_str());
  struct stat info {};
  if (folder.Handle() < 0 || fstat(folder.Handle(), &info) != 0) {
    FWarnings.push_back({"", errno});
  } else {
    FEntered.push_back(TFileIdentity::Of(info));
    try {
      ReadFolder(folder.Handle(), "", top, 0);
      TestFilesWaiting(0);
    } catch (...) {
      WaitForWorkers();
      throw;
    }
  }
  Keep(top, TTreeFolder::NoParent);
  for (std::size_t i = 0; i < FFolders.size(); ++i) NameSubAlbums(i);
}

TSourceTree::~TSourceTree() = default;

// Before what the workers write into goes.
void TSourceTree::WaitForWorkers() {
  for (std::size_t i = FFirstWaiting; i < FWaiting.size(); ++i) {
    if (!FWaiting[i]->Job) continue;
    try {
      FWorkers->Wait(*FWaiting[i]->Job);
    } catch (...) {  // the reading failed already
    }
  }
}

void TSourceTree::ReadFolder(int handle, const std::string& path, TFound& found, int depth) {
  std::vector<std::pair<std::string, unsigned char>> entries;
  if (!ListFolder(handle, entries)) {
    FWarnings.push_back({path, errno});
    return;
  }
  // The files first, then the folders.
  for (auto& entry : entries) entry.second = TypeOf(handle, entry.first.c_str(), entry.second);
  std::vector<std::string> files;
  for (const auto& [name, type] : entries) {
    if (IsHidden(name) || type == DT_DIR) continue;
    if (type == DT_REG) files.push_back(name);
    if (type == DT_LNK) ++FSkippedFiles;
  }
  ReadFiles(handle, path, std::move(files), found);
  for (const auto& [name, type] : entries)
    if (!IsHidden(name) && type == DT_DIR) ReadFolderEntry(handle, path, name, found, depth);
}

// The files' status is taken on a worker while the folders below are
// listed, and they are asked of later, in the order they were read.
void TSourceTree::ReadFiles(int handle, const std::string& path, std::vector<std::string> names, TFound& found) {
  if (names.empty()) return;
  auto files = std::make_unique<TFolderFiles>();
  files->Handle = handle;
  files->Path = path;
  files->Names = std::move(names);
  files->Status.resize(files->Names.size());
  files->Regular.resize(files->Names.size());
  files->Found = &found;
  const bool ahead = FWorkers != nullptr && files->Names.size() <= MostFilesAhead;
  if (ahead) files->Handle = fcntl(handle, F_DUPFD_CLOEXEC, 0);
  if (!ahead || files->Handle < 0) {
    TestFilesWaiting(0);
    files->Handle = handle;
    files->TakeStatus();
    return TestFiles(*files);
  }
  files->OwnHandle = true;
  if (FAhead) FAhead(path);
  TFolderFiles& waiting = *files;
  FWaiting.push_back(std::move(files));
  waiting.Job = FWorkers->Submit([&waiting] { waiting.TakeStatus(); });
  TestFilesWaiting(2 * static_cast<std::size_t>(FWorkers->Workers()));
}

// Asks of the files of the oldest folders waiting until at most `most` wait.
void TSourceTree::TestFilesWaiting(std::size_t most) {
  while (FWaiting.size() - FFirstWaiting > most) {
    std::unique_ptr<TFolderFiles> files = std::move(FWaiting[FFirstWaiting++]);
    FWorkers->Wait(*files->Job);
    files->Job.reset();
    TestFiles(*files);
  }
  if (FFirstWaiting == FWaiting.size()) {
    FWaiting.clear();
    FFirstWaiting = 0;
  }
}

void TSourceTree::TestFiles(TFolderFiles& files) {
  TFound& found = *files.Found;
  for (std::size_t i = 0; i < files.Names.size(); ++i) {
    std::string& name = files.Names[i];
    const struct stat& info = files.Status[i];
    if (files.Regular[i] && FIsPicture(files.Handle, name, files.Path, info)) {
      found.Pictures.push_back({std::move(name), TFileStamp::Of(info)});
      continue;
    }
    ++FSkippedFiles;
    if (files.Regular[i]) found.Others.push_back({std::move(name), TFileStamp::Of(info)});
  }
}

void TSourceTree::ReadFolderEntry(int handle, const std::string& path, const std::string& name, TFound& found,
                                  int depth) {
  const std::string below = Joined(path, name);
  if (depth + 1 > MaxDepth) {
    FWarnings.push_back({below, ELOOP});
    return;
  }
  const TOpenFolder folder(handle, name.c_str());
  struct stat info {};
  if (folder.Handle() < 0 || fstat(folder.Handle(), &info) != 0) {
    FWarnings.push_back({below, errno});
    return;
  }
  const TFileIdentity identity = TFileIdentity::Of(info);
  if (identity == FOutput || std::find(FEntered.begin(), FEntered.end(), identity) != FEntered.end()) return;
  if (HasEntry(folder.Handle(), NoMediaMarker) || HasEntry(folder.Handle(), AlbumRecordName)) return;
  FEntered.push_back(identity);
  TFound& sub = *found.Folders.emplace_back(std::make_unique<TFound>());
  sub.Name = name;
  ReadFolder(folder.Handle(), below, sub, depth + 1);
}

// Flattens the found folders that hold pictures, themselves or below, in
// pre-order; the top is kept even when empty. Returns the pictures kept.
std::size_t TSourceTree::Keep(TFound& found, std::size_t parent) {
  const std::size_t index = FFolders.size();
  FFolders.push_back({});
  FFolders[index].SourceName = found.Name;
  FFolders[index].Parent = parent;
  std::sort(found.Pictures.begin(), found.Pictures.end(),
            [](const auto& a, const auto& b) { return CompareNaturally(a.first, b.first) < 0; });
  std::sort(found.Folders.begin(), found.Folders.end(),
            [](const auto& a, const auto& b) { return CompareNaturally(a->Name, b->Name) < 0; });
  std::size_t below = found.Pictures.size();
  for (const auto& sub : found.Folders) {
    const std::size_t subIndex = FFolders.size();
    const std::size_t subPictures = Keep(*sub, index);
    if (subPictures == 0) {
      FFolders.resize(subIndex);
      continue;
    }
    FFolders[index].SubAlbums.push_back(subIndex);
    below += subPictures;
  }
  for (auto& [name, stamp] : found.Others) {
    FFolders[index].OtherNames.push_back(std::move(name));
    FFolders[index].Others.push_back(stamp);
  }
  FFolders[index].Pictures.reserve(found.Pictures.size());
  FFolders[index].Stamps.reserve(found.Pictures.size());
  for (auto& [name, stamp] : found.Pictures) {
    FFolders[index].Pictures.push_back(std::move(name));
    FFolders[index].Stamps.push_back(stamp);
  }
  FFolders[index].PicturesBelow = below;
  return below;
}

// The sub-albums take their names before the album's pictures do, so a
// picture never takes a sub-album's name; each is numbered by the album's
// rule where the name is one of the album's own or a sibling's in other case.
void TSourceTree::NameSubAlbums(std::size_t folder) {
  TTreeFolder& album = FFolders[folder];
  TNameRegister names(static_cast<int>(album.Pictures.size()), true,
                      [&](std::uint32_t k) { return std::string_view(FFolders[album.SubAlbums[k]].AlbumName); });
  for (std::uint32_t k = 0; k < album.SubAlbums.size(); ++k) {
    const std::size_t sub = album.SubAlbums[k];
    const std::string& name = FFolders[sub].SourceName;
    int number = 1;
    std::string candidate = name;
    if (names.Taken(candidate))
      for (number = std::max(2, names.FirstNumber(name));
           names.Taken(candidate = TNameRegister::Candidate(name, number));)
        ++number;
    names.Claim(name, number, candidate, k);
    FFolders[sub].AlbumName = candidate;
  }
}

std::string TSourceTree::SourcePath(std::size_t folder) const {
  std::string path;
  for (std::size_t at = folder; at != 0 && at != TTreeFolder::NoParent; at = FFolders[at].Parent)
    path = path.empty() ? FFolders[at].SourceName : FFolders[at].SourceName + "/" + path;
  return path;
}

std::string TSourceTree::AlbumPath(std::size_t folder) const {
  std::string path;
  for (std::size_t at = folder; at != 0 && at != TTreeFolder::NoParent; at = FFolders[at].Parent)
    path = path.empty() ? FFolders[at].AlbumName : FFolders[at].AlbumName + "/" + path;
  return path;
}
