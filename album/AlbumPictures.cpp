/*
 * Keeps what is known of the listed pictures. FListed leads from a place in the list to a slot in
 * FStamps, FEntries and FNoSidecar, and FEntries leads on to FPictures, or is -1 for a picture
 * nothing is known of. The constructor fills them from the caller's knowledge, the record or the
 * file itself. Later, DiffersFrom compares the result with the record and AppendLines writes it
 * out.
 */
#include "album/AlbumPictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>

#include "album/ModernFacts.h"
#include "base/FileHandle.h"
#include "base/Paths.h"
#include "base/StopRequest.h"

namespace {

// The picture read now, as a regular file opened without waiting.
std::optional<TKnownPicture> ReadNow(const std::string& path) {
  const TFileHandle picture(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  // Checked on the opened file, since the path may lead to another one than when the constructor
  // looked.
  if (picture.Get() < 0 || fstat(picture.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return ReadKnownPicture(picture.Get(), info);
}

std::optional<TKnownPicture> FindIn(const TKnownPictures* pictures, const TFileStamp& stamp) {
  return pictures != nullptr ? pictures->Find(stamp) : std::nullopt;
}

}  // namespace

TAlbumPictures::TAlbumPictures(const TPicturePaths& paths, const TKnownPictures* given,
                               const TKnownPictures* recorded) {
  FStamps.reserve(paths.size());
  FEntries.reserve(paths.size());
  FListed.reserve(paths.size());
  for (std::size_t p = 0; p < paths.size(); ++p) {
    CheckStop();
    const std::string path(paths[p]);
    FListed.push_back(static_cast<std::uint32_t>(FStamps.size()));
    struct stat info {};
    const bool regular = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    FStamps.push_back(regular ? TFileStamp::Of(info) : TFileStamp{});
    std::optional<TKnownPicture> known;
    // Both searches go by the stamp taken just now; only a picture found in neither is opened and
    // read.
    if (regular) known = FindIn(given, FStamps.back());
    if (regular && !known) known = FindIn(recorded, FStamps.back());
    if (regular && !known) known = ReadNow(path);
    // The count before Add is the index the picture gets: with two held, the next is entry 2.
    FEntries.push_back(known ? static_cast<std::int32_t>(FPictures.Count()) : -1);
    if (known) FPictures.Add(*known);
  }
  // Atomics cannot be moved, so the vector is made at its full size once the count is known, with
  // all flags false.
  FNoSidecar = std::vector<std::atomic<bool>>(FStamps.size());
}

std::optional<TKnownPicture> TAlbumPictures::Known(std::size_t i) const {
  const std::int32_t entry = FEntries[FListed[i]];
  if (entry < 0) return std::nullopt;
  return FPictures.At(static_cast<std::size_t>(entry));
}

// `paths` must match the list as it stands now, so after LeaveOut it has to be the shortened one.
void TAlbumPictures::NoSidecarsBut(const TPicturePaths& paths, const std::unordered_set<std::string>& filesBeside) {
  for (std::size_t i = 0; i < FListed.size(); ++i) {
    const std::string sidecar = SidecarPath(std::string(paths[i]));
    if (sidecar.empty() || !filesBeside.contains(ExtractFileName(sidecar)))
      FNoSidecar[FListed[i]].store(true, std::memory_order_relaxed);
  }
}

// No place in the list leads to these, so Known never gives them, but DiffersFrom and AppendLines
// include them.
void TAlbumPictures::KeepBeside(const TKnownPictures& others) {
  for (std::size_t i = 0; i < others.Count(); ++i) FPictures.Add(others.At(i));
}

// Leaving out the second of slots 0, 1, 2 gives 0, 2, so place 1 then means slot 2. The facts stay
// in FPictures.
void TAlbumPictures::LeaveOut(const std::vector<bool>& leftOut) {
  std::vector<std::uint32_t> kept;
  kept.reserve(FListed.size());
  for (std::size_t i = 0; i < FListed.size(); ++i)
    if (!leftOut[i]) kept.push_back(FListed[i]);
  FListed = std::move(kept);
}

void TAlbumPictures::NoteThumbnail(std::size_t i, int box, const std::optional<TPictureSize>& size) {
  const std::int32_t entry = FEntries[FListed[i]];
  if (entry >= 0) FPictures.NoteThumbnail(static_cast<std::size_t>(entry), box, size);
}

bool TAlbumPictures::DiffersFrom(const TKnownPictures* recorded) const {
  for (std::size_t i = 0; i < FPictures.Count(); ++i) {
    const TKnownPicture picture = FPictures.At(i);
    // A picture that is not found gives an empty optional, which differs from any picture.
    // Pictures only the record has go unnoticed.
    if (FindIn(recorded, picture.Stamp) != picture) return true;
  }
  return false;
}

// A picture listed twice is told once.
void TAlbumPictures::AppendLines(std::string& lines) const {
  std::vector<std::size_t> order(FPictures.Count());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto key = [this](std::size_t i) {
    const TFileStamp& stamp = FPictures.StampAt(i);
    return std::tie(stamp.File, stamp.Size, stamp.Modified);
  };
  // Sorting puts equal stamps side by side, so comparing neighbours finds every repeat.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  for (std::size_t k = 0; k < order.size(); ++k)
    if (k == 0 || key(order[k]) != key(order[k - 1])) TAlbumRecord::AppendPictureLine(lines, FPictures.At(order[k]));
}

// The stamp and the numbers take at most twenty-one bytes each, a text three
// for each of its bytes.
std::size_t TAlbumPictures::LineRoom() const {
  std::size_t room = 0;
  for (std::size_t i = 0; i < FPictures.Count(); ++i) {
    const TKnownPicture picture = FPictures.At(i);
    const TPictureFacts& facts = picture.Facts;
    // With all texts empty this is 336 + 9 = 345 bytes; a caption of 10 bytes makes it 375.
    room += 16 * 21 + 3 * (facts.Caption.size() + facts.Taken.size() + facts.Camera.size() + 3);
  }
  return room;
}
