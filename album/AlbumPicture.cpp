/*
 * Gives each listed path a file name in one pass over the list, without looking at the disk
 * itself. A register starts with the album's own names, and a map from expanded path to name lets
 * a repeated source reuse its first name instead of claiming another.
 */
#include "AlbumPicture.h"

#include <unordered_map>
#include <unordered_set>

#include "PageFormat.h"
#include "Paths.h"

namespace {

class TNameRegister {
public:
  explicit TNameRegister(int pageCount) {
    FTaken.insert("left.bmp");
    FTaken.insert("right.bmp");
    for (int n = 0; n < pageCount; ++n) FTaken.insert(PageFileName(n));
  }

  // The name itself when free, otherwise the first free numbered variant.
  std::string Claim(const std::string& name) {
    std::string candidate = name;
    const std::string ext = ExtractFileExt(name);
    const std::string stem = name.substr(0, name.size() - ext.size());
    // The count starts at 2 because the plain name is the first: a second "a.jpg" from another
    // source becomes "a (2).jpg", a third "a (3).jpg".
    for (int k = 2; FTaken.contains(candidate); ++k) candidate = stem + " (" + std::to_string(k) + ")" + ext;
    FTaken.insert(candidate);
    return candidate;
  }

private:
  std::unordered_set<std::string> FTaken;
};

}  // namespace

std::vector<TAlbumPicture> PlanAlbumPictures(const std::vector<std::string>& paths) {
  TNameRegister names(static_cast<int>(paths.size()));
  std::unordered_map<std::string, std::string> nameOfSource;
  std::vector<TAlbumPicture> plan;
  plan.reserve(paths.size());
  for (const auto& path : paths) {
    const std::string source = ExpandFileName(path);
    // Paths are compared after expansion, so two spellings that expand to the same text are one
    // source.
    if (const auto known = nameOfSource.find(source); known != nameOfSource.end()) {
      plan.push_back({path, known->second, false});
      continue;
    }
    const std::string name = names.Claim(ExtractFileName(path));
    nameOfSource.emplace(source, name);
    plan.push_back({path, name, true});
  }
  return plan;
}
