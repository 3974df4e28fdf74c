/*
 * Sorts by working out a permutation of places first and applying it to the paths afterwards, so
 * both kinds of path list share the same comparison. The given order returns before any of this.
 */
#include "album/PictureOrder.h"

#include <algorithm>
#include <numeric>

#include "base/NaturalOrder.h"
#include "base/Paths.h"

namespace {

int CompareNames(std::string_view a, std::string_view b) {
  // "b/img2.jpg" comes before "a/img10.jpg", as the folder counts only between equal file names.
  if (const int order = CompareNaturally(ExtractFileName(a), ExtractFileName(b)); order != 0) return order;
  return CompareNaturally(a, b);
}

// The places of the paths in their new order; for Date, each picture's
// moment is asked once.
template <typename TPaths>
std::vector<std::size_t> SortedPlaces(const TPaths& paths, TPictureOrder order, const TTakenAt& takenAt) {
  std::vector<std::size_t> places(paths.size());
  std::iota(places.begin(), places.end(), std::size_t{0});
  if (order == TPictureOrder::Name) {
    // Being stable, the sort leaves paths that compare equal in their given order.
    std::stable_sort(places.begin(), places.end(),
                     [&](std::size_t a, std::size_t b) { return CompareNames(paths[a], paths[b]) < 0; });
    return places;
  }
  // Indexed by original place, which the sort never changes.
  std::vector<std::optional<std::int64_t>> taken;
  taken.reserve(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) taken.push_back(takenAt(std::string(paths[i])));
  std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
    if (taken[a].has_value() != taken[b].has_value()) return taken[a].has_value();
    // Unequal values here are both present, so dereferencing is valid; two missing moments are
    // equal and fall through to the names.
    if (taken[a] != taken[b]) return *taken[a] < *taken[b];
    return CompareNames(paths[a], paths[b]) < 0;
  });
  return places;
}

}  // namespace

std::optional<TPictureOrder> PictureOrderNamed(std::string_view word) {
  if (word == "none") return TPictureOrder::AsGiven;
  if (word == "name") return TPictureOrder::Name;
  if (word == "date") return TPictureOrder::Date;
  return std::nullopt;
}

void SortPictures(std::vector<std::string>& paths, TPictureOrder order, const TTakenAt& takenAt) {
  if (order == TPictureOrder::AsGiven) return;
  std::vector<std::string> sorted;
  sorted.reserve(paths.size());
  // The places are complete before the first move, and each occurs once: "c", "a", "b" by name
  // gives 1, 2, 0.
  for (const std::size_t place : SortedPlaces(paths, order, takenAt)) sorted.push_back(std::move(paths[place]));
  paths = std::move(sorted);
}

void SortPictures(TPicturePaths& paths, TPictureOrder order, const TTakenAt& takenAt) {
  if (order == TPictureOrder::AsGiven) return;
  paths.Reorder(SortedPlaces(paths, order, takenAt));
}
