#pragma once
// What the run of a modern album knows of each picture it lists, in list
// order: its stamp as the run begins and its facts (KnownPictures.h), taken
// from what the caller or the album's record knows of that very stamp and
// read from the picture only when neither does. The run notes the
// thumbnails it makes or keeps, and the record keeps it all for the next run.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "album/KnownPictures.h"
#include "album/PicturePaths.h"

class TAlbumPictures {
public:
  // `given` (the caller's, as a tree's walk learned them) and `recorded`
  // (the album's record) may be nullptr.
  TAlbumPictures(const TPicturePaths& paths, const TKnownPictures* given, const TKnownPictures* recorded);

  // Listed picture i: its stamp (Size -1 for a path that leads to no regular
  // file), and its facts, none when it does not read.
  const TFileStamp& Stamp(std::size_t i) const { return FStamps[FListed[i]]; }
  std::optional<TKnownPicture> Known(std::size_t i) const;
  // Every listed picture (at those paths) whose sidecar is not among the
  // names of the files beside it is taken as without one.
  void NoSidecarsBut(const TPicturePaths& paths, const std::unordered_set<std::string>& filesBeside);
  // Kept in the record too, beside the listed pictures.
  void KeepBeside(const TKnownPictures& others);
  // The pictures marked are no longer listed; the others keep their order.
  void LeaveOut(const std::vector<bool>& leftOut);
  void NoteThumbnail(std::size_t i, int box, const std::optional<TPictureSize>& size);
  // Whether listed picture i was found to have no sidecar (ModernFacts.h) in this run.
  // The pages that note it are made on the workers, several at once.
  bool SidecarAbsent(std::size_t i) const { return FNoSidecar[FListed[i]].load(std::memory_order_relaxed); }
  void NoteSidecarAbsent(std::size_t i) { FNoSidecar[FListed[i]].store(true, std::memory_order_relaxed); }

  // Whether the record lacks any of these facts, or tells another.
  bool DiffersFrom(const TKnownPictures* recorded) const;
  // A record line for each picture known, once each, and the most bytes they take.
  void AppendLines(std::string& lines) const;
  std::size_t LineRoom() const;

private:
  std::vector<TFileStamp> FStamps;            // of every path given
  std::vector<std::int32_t> FEntries;         // of every path given: its facts in FPictures, or -1
  std::vector<std::uint32_t> FListed;         // listed picture i: its path among those given
  std::vector<std::atomic<bool>> FNoSidecar;  // of every path given
  TKnownPictures FPictures;
};
