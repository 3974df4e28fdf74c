#pragma once
// The paths of an album's pictures, in album order, kept in blocks of text
// one after the other with a NUL after each: a list of a million paths takes
// their bytes and five more each, and no block is ever moved or copied as
// the list grows, so a path seen once (as a view) stays where it is.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TPicturePaths {
public:
  TPicturePaths() = default;
  TPicturePaths(const std::vector<std::string>& paths);  // NOLINT: a list of paths is a list of pictures
  TPicturePaths(std::initializer_list<std::string> paths);
  template <std::input_iterator TIt>
  requires(!std::convertible_to<TIt, std::string_view>) TPicturePaths(TIt first, TIt last) {
    for (; first != last; ++first) push_back(*first);
  }
  TPicturePaths(const TPicturePaths& other);
  TPicturePaths& operator=(const TPicturePaths& other);
  TPicturePaths(TPicturePaths&& other) noexcept { *this = std::move(other); }
  TPicturePaths& operator=(TPicturePaths&& other) noexcept;

  std::size_t size() const { return FStarts.size(); }
  bool empty() const { return FStarts.empty(); }
  std::string_view operator[](std::size_t i) const;
  // The path as a C string, for the system's calls.
  const char* CString(std::size_t i) const { return BlockText(FStarts[i]); }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }

  void push_back(std::string_view path);
  void reserve(std::size_t count) { FStarts.reserve(count); }
  void shrink_to_fit() { FStarts.shrink_to_fit(); }
  // Forgets the paths from the count on (their text stays until the list goes).
  void TruncateTo(std::size_t count) { FStarts.resize(count); }
  // Puts the paths in the order of the places given, each place once.
  void Reorder(const std::vector<std::size_t>& places);
  std::vector<std::string> ToVector() const;

  class TIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    TIterator(const TPicturePaths* paths, std::size_t at) : FPaths(paths), FAt(at) {}
    std::string_view operator*() const { return (*FPaths)[FAt]; }
    TIterator& operator++() {
      ++FAt;
      return *this;
    }
    TIterator operator++(int) {
      TIterator before = *this;
      ++FAt;
      return before;
    }
    bool operator==(const TIterator& other) const { return FAt == other.FAt; }

  private:
    const TPicturePaths* FPaths;
    std::size_t FAt;
  };
  TIterator begin() const { return {this, 0}; }
  TIterator end() const { return {this, size()}; }

  bool operator==(const TPicturePaths& other) const;

private:
  // A start is a block's number and a place in it: 20 bits of place in a
  // block of 1 MiB, so that four bytes reach 4 GiB of paths. A path longer
  // than a block has a block of its own.
  static constexpr unsigned PlaceBits = 20;
  static constexpr std::size_t BlockSize = std::size_t{1} << PlaceBits;

  const char* BlockText(std::uint32_t start) const {
    return FBlocks[start >> PlaceBits].get() + (start & (BlockSize - 1));
  }
  void Append(const TPicturePaths& other);

  std::vector<std::unique_ptr<char[]>> FBlocks;
  std::size_t FUsed = BlockSize;  // in the last block
  std::vector<std::uint32_t> FStarts;
};
