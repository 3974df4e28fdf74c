/*
 * Decides the name and action of each arrow and picture by comparing the listed files with what
 * stands in the album folder, and writes nothing. PlanAlbum first looks at all the pictures, then
 * finds repeats by file identity, and only then places them one by one. Placing tries numbered
 * candidate names until one is both unclaimed in this run and acceptable in the folder. The order
 * matters, since judging a candidate needs the identities of the whole list, including pictures
 * that come later.
 */
#include "album/AlbumPlan.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "album/FileCopier.h"
#include "album/NameRegister.h"
#include "base/Paths.h"

namespace {

// A listed picture as it stood when the run began, in 40 bytes (an album may
// list a hundred thousand). Size is -1 for a path that leads to no regular
// file: its copy fails with the open error when its turn comes.
struct TSource {
  TFileIdentity File;
  off_t Size = -1;
  struct timespec Modified {};
  bool Known() const { return Size >= 0; }
};

// Because stat follows links, a listed link is known by the file it leads to. On failure the
// default Size of -1 remains, and no error is raised here.
TSource LookAt(const std::string& path) {
  TSource source;
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    source.File = TFileIdentity::Of(info);
    source.Size = info.st_size;
    source.Modified = info.st_mtim;
  }
  return source;
}

// The Known test keeps the empty identity of a missing picture from being compared at all.
bool IsSameFile(const struct stat& entry, const TSource& source) {
  return source.Known() && S_ISREG(entry.st_mode) && TFileIdentity::Of(entry) == source.File;
}

// The quick check: an album copy with the picture's size and modification time
// is taken to hold the picture's bytes.
bool HasSameSizeAndTime(const struct stat& entry, const TSource& source) {
  return source.Known() && S_ISREG(entry.st_mode) && entry.st_size == source.Size &&
         entry.st_mtim.tv_sec == source.Modified.tv_sec && entry.st_mtim.tv_nsec == source.Modified.tv_nsec;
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

// For each listed picture, the first entry of the list that is the same file.
class TFirstEntries {
public:
  explicit TFirstEntries(const std::vector<TSource>& sources) {
    FOrder.reserve(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
      if (sources[i].Known()) FOrder.emplace_back(sources[i].File, i);
    // Pairs sort by identity and then by list index, so the entries of one file lie together with
    // the earliest first.
    std::sort(FOrder.begin(), FOrder.end());
  }

  std::size_t Of(const TSource& source, std::size_t index) const {
    if (!source.Known()) return index;
    // Index 0 is the smallest possible, so the search lands on the file's first pair: if entries 0
    // and 2 are one file, asking for entry 2 gives 0. The source must come from the list the
    // object was built from, or the result may not be a match. An unknown source is its own first
    // entry.
    return std::lower_bound(FOrder.begin(), FOrder.end(), std::make_pair(source.File, std::size_t{0}))->second;
  }

  TFileIdentitySet Files() const {
    std::vector<TFileIdentity> files;
    files.reserve(FOrder.size());
    for (const auto& entry : FOrder) files.push_back(entry.first);
    return TFileIdentitySet(std::move(files));
  }

private:
  std::vector<std::pair<TFileIdentity, std::size_t>> FOrder;
};

class TPicturePlanner {
public:
  TPicturePlanner(const TAlbumFolder& folder, const TFileIdentitySet& sources, int pageCount)
      : FFolder(folder), FSources(sources), FNames(pageCount) {}

  // The name itself is always tried first: a same-named picture before may
  // have passed it over because this very picture lies there.
  TPlannedFile Place(const std::string& path, const TSource& source) {
    const std::string name = ExtractFileName(path);
    if (auto placed = TryNumber(name, 1, path, source)) return *placed;
    // There is no upper limit; the search ends at the first number that TryNumber accepts.
    for (int number = std::max(2, FNames.FirstNumber(name));; ++number)
      if (auto placed = TryNumber(name, number, path, source)) return *placed;
  }

private:
  std::optional<TPlannedFile> TryNumber(const std::string& name, int number, const std::string& path,
                                        const TSource& source) {
    std::string candidate = TNameRegister::Candidate(name, number);
    if (FNames.Taken(candidate)) return std::nullopt;
    const auto action = Fit(candidate, path, source);
    if (!action) return std::nullopt;
    // Only an accepted name is claimed. Say the album folder is "out" and the list is "x/a.jpg",
    // "out/a.jpg": the first picture passes over "a.jpg" because a listed picture lies there, and
    // the second can still take it as InPlace.
    FNames.Claim(name, number, candidate);
    return TPlannedFile{std::move(candidate), *action};
  }

  std::optional<TFileAction> Fit(const std::string& candidate, const std::string& path, const TSource& source) const {
    struct stat entry {};
    // Nothing there, or a folder that cannot be looked into (creating the copy
    // then fails with the create error).
    if (!FFolder.Entry(candidate, entry)) return TFileAction::Create;
    // This test must come before the one against FSources, which holds this picture too and would
    // turn it away from its own place.
    if (IsSameFile(entry, source)) return TFileAction::InPlace;
    if (S_ISDIR(entry.st_mode)) return std::nullopt;
    // Another listed picture is ruled out before the earlier album is asked. A page may well show
    // that file, and it would then be replaced although this run still has to read it.
    if (S_ISREG(entry.st_mode) && FSources.contains(TFileIdentity::Of(entry))) return std::nullopt;
    if (FFolder.EarlierAlbum().ShowsPicture(candidate))
      return HasSameSizeAndTime(entry, source) ? TFileAction::Keep : TFileAction::Replace;
    // Comparing bytes is the costly test, so it comes last and only for files that no earlier page
    // shows.
    if (HasSameBytes(FFolder, candidate, entry, path, source)) return TFileAction::Identical;
    return std::nullopt;
  }

  const TAlbumFolder& FFolder;
  const TFileIdentitySet& FSources;
  TNameRegister FNames;
};

// The name is fixed, so there is no second candidate. A missing arrow source still gets Create or
// Replace, and the run fails when it opens that source.
TPlannedFile PlanArrow(const std::string& programFolder, const char* name, const TAlbumFolder& folder) {
  const std::string path = programFolder + name;
  const TSource source = LookAt(path);
  struct stat entry {};
  if (!folder.Entry(name, entry)) return {name, TFileAction::Create};
  if (IsSameFile(entry, source)) return {name, TFileAction::InPlace};
  if (HasSameSizeAndTime(entry, source)) return {name, TFileAction::Keep};
  return {name, TFileAction::Replace};
}

}  // namespace

TAlbumPlan PlanAlbum(const TAlbumValues& values, const TAlbumFolder& folder) {
  TAlbumPlan plan;
  for (std::size_t i = 0; i < ArrowNames.size(); ++i)
    plan.Arrows[i] = PlanArrow(values.ProgramFolder, ArrowNames[i], folder);

  std::vector<TSource> sources;
  sources.reserve(values.Pictures.size());
  for (const auto& path : values.Pictures) sources.push_back(LookAt(path));
  const TFirstEntries firstEntries(sources);
  // The planner keeps a reference to this set, so it is filled before the planner is made.
  plan.Sources = firstEntries.Files();

  // Each entry gets a page, repeats included, so the picture count is also the page count.
  TPicturePlanner planner(folder, plan.Sources, static_cast<int>(values.Pictures.size()));
  plan.Pictures.reserve(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::size_t first = firstEntries.Of(sources[i], i);
    // An earlier first entry has been planned already, so its name can be looked up. An entry that
    // is its own first gives first == i and is placed.
    plan.Pictures.push_back(first < i ? TPlannedFile{plan.Pictures[first].Name, TFileAction::Repeat}
                                      : planner.Place(values.Pictures[i], sources[i]));
  }
  return plan;
}
