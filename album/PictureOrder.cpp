#include "album/PictureOrder.h"

#include <algorithm>
#include <numeric>

#include "base/NaturalOrder.h"
#include "base/Paths.h"

namespace {

int CompareNames(const std::string& a, const std::string& b) {
  if (const int order = CompareNaturally(ExtractFileName(a), ExtractFileName(b)); order != 0) return order;
  return CompareNaturally(a, b);
}

void SortByName(std::vector<std::string>& paths) {
  std::stable_sort(paths.begin(), paths.end(),
                   [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
}

// Each picture's moment is asked once; the paths are then put in the order
// of a sorted list of their places.
void SortByDate(std::vector<std::string>& paths, const TTakenAt& takenAt) {
  std::vector<std::optional<std::int64_t>> taken;
  taken.reserve(paths.size());
  for (const std::string& path : paths) taken.push_back(takenAt(path));
  std::vector<std::size_t> places(paths.size());
  std::iota(places.begin(), places.end(), std::size_t{0});
  std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
    if (taken[a].has_value() != taken[b].has_value()) return taken[a].has_value();
    if (taken[a] != taken[b]) return *taken[a] < *taken[b];
    return CompareNames(paths[a], paths[b]) < 0;
  });
  std::vector<std::string> sorted;
  sorted.reserve(paths.size());
  for (const std::size_t place : places) sorted.push_back(std::move(paths[place]));
  paths = std::move(sorted);
}

}  // namespace

std::optional<TPictureOrder> PictureOrderNamed(std::string_view word) {
  if (word == "none") return TPictureOrder::AsGiven;
  if (word == "name") return TPictureOrder::Name;
  if (word == "date") return TPictureOrder::Date;
  return std::nullopt;
}

void SortPictures(std::vector<std::string>& paths, TPictureOrder order, const TTakenAt& takenAt) {
  switch (order) {
    case TPictureOrder::AsGiven: return;
    case TPictureOrder::Name: SortByName(paths); return;
    case TPictureOrder::Date: SortByDate(paths, takenAt); return;
  }
}
