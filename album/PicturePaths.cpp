/*
 * Packs path text into blocks and keeps one 32-bit start per path, through which paths are read,
 * compared and reordered. Text enters only through push_back: copying feeds it path by path, while
 * moving takes the blocks whole. FUsed at BlockSize means the next path must open a block, which
 * also covers a list without any.
 */
#include "album/PicturePaths.h"

#include <cstring>
#include <stdexcept>
#include <utility>

TPicturePaths::TPicturePaths(const std::vector<std::string>& paths) {
  FStarts.reserve(paths.size());
  for (const auto& path : paths) push_back(path);
}

TPicturePaths::TPicturePaths(std::initializer_list<std::string> paths) {
  FStarts.reserve(paths.size());
  for (const auto& path : paths) push_back(path);
}

TPicturePaths::TPicturePaths(const TPicturePaths& other) { Append(other); }

TPicturePaths& TPicturePaths::operator=(const TPicturePaths& other) {
  // Clearing the blocks below would otherwise destroy the very text to be copied.
  if (this == &other) return *this;
  FBlocks.clear();
  FUsed = BlockSize;
  FStarts.clear();
  Append(other);
  return *this;
}

// The list moved from is left empty, ready for paths again.
TPicturePaths& TPicturePaths::operator=(TPicturePaths&& other) noexcept {
  if (this == &other) return *this;
  FBlocks = std::move(other.FBlocks);
  FStarts = std::move(other.FStarts);
  FUsed = std::exchange(other.FUsed, BlockSize);
  other.FBlocks.clear();
  other.FStarts.clear();
  return *this;
}

void TPicturePaths::Append(const TPicturePaths& other) {
  FStarts.reserve(FStarts.size() + other.size());
  for (const std::string_view path : other) push_back(path);
}

std::string_view TPicturePaths::operator[](std::size_t i) const { return BlockText(FStarts[i]); }

void TPicturePaths::push_back(std::string_view path) {
  const std::size_t needed = path.size() + 1;
  // The NUL counts too: with FUsed at 1048570, a path of 9 bytes needs 10, finds 6 and opens a
  // block.
  if (FUsed + needed > BlockSize) {
    // A start has 12 bits for the block's number, so 4096 blocks are the limit.
    if (FBlocks.size() >= (std::size_t{1} << (32 - PlaceBits))) throw std::length_error("too many picture paths");
    FBlocks.push_back(std::make_unique_for_overwrite<char[]>(std::max(needed, BlockSize)));
    FUsed = 0;
  }
  char* at = FBlocks.back().get() + FUsed;
  std::memcpy(at, path.data(), path.size());
  at[path.size()] = '\0';
  // Place 5 in the third block gives 2 << 20 | 5 = 2097157.
  FStarts.push_back(static_cast<std::uint32_t>(((FBlocks.size() - 1) << PlaceBits) | FUsed));
  // A path longer than a block fills its own.
  FUsed = needed > BlockSize ? BlockSize : FUsed + needed;
}

// Only the starts are rearranged, so views taken earlier still point at their text.
void TPicturePaths::Reorder(const std::vector<std::size_t>& places) {
  std::vector<std::uint32_t> starts;
  starts.reserve(places.size());
  for (const std::size_t place : places) starts.push_back(FStarts[place]);
  FStarts = std::move(starts);
}

std::vector<std::string> TPicturePaths::ToVector() const { return {begin(), end()}; }

bool TPicturePaths::operator==(const TPicturePaths& other) const {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}
