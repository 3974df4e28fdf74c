/*
 * Walks the folder's own files once and sets what an earlier album left against the new plan.
 * Pages past the end, unplanned thumbnails and an unplanned index end up in one ordered list, and
 * the thumbnail folder is only flagged. Copies are gathered whole, and StaleCopies later takes out
 * those the plan still shows.
 */
#include "album/LeftOvers.h"

#include <algorithm>
#include <unordered_set>

#include "album/EarlierAlbum.h"
#include "album/IndexPage.h"
#include "album/PageFormat.h"
#include "album/WebExtras.h"

namespace {

bool IsArrowName(const std::string& name) { return name == ArrowNames[0] || name == ArrowNames[1]; }

}  // namespace

TLeftOvers::TLeftOvers(const TAlbumFolder& folder, const TAlbumPlan& plan) {
  std::unordered_set<std::string_view> thumbnails;
  for (const auto& thumbnail : plan.Thumbnails) thumbnails.insert(thumbnail.File.Name);
  std::vector<TFile> pages, others;
  const int count = static_cast<int>(plan.Pictures.size());
  folder.ForEachOwnFile([&](const std::string& name, const struct stat& entry, const TOwnFile& own) {
    const int page = PageNumberOf(name);
    const TFileIdentity file = TFileIdentity::Of(entry);
    // PageNumberOf is negative for a name that is no page. Pages count from 0, so with 3 pictures
    // pages 0 to 2 stay and page 3 is left over.
    if (page >= count) pages.push_back({TFileKind::Page, name, file});
    if (IsThumbnailName(name) && !thumbnails.contains(name)) others.push_back({TFileKind::Thumbnail, name, file});
    if (name == IndexFileName && own.Made == MadeAsIndex && !plan.Index)
      others.push_back({TFileKind::Index, name, file});
    if (name == ThumbnailFolderName && own.Made == MadeAsFolder && !plan.Index) FThumbnailFolder = true;
    if (page < 0 && !IsArrowName(name) &&
        (own.Made == MadeByCopy || own.Made == MadeByCleaning || IsWebCopyMadeWord(own.Made)))
      FCopies.push_back(name);
  });
  // Ordered by number, since by text page10 would come before page2.
  std::sort(pages.begin(), pages.end(),
            [](const auto& a, const auto& b) { return PageNumberOf(a.Name) < PageNumberOf(b.Name); });
  std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  FFiles = std::move(pages);
  FFiles.insert(FFiles.end(), others.begin(), others.end());
}

std::vector<std::string> TLeftOvers::StaleCopies(const TAlbumPlan& plan) const {
  std::unordered_set<std::string> shown;
  for (const auto& picture : plan.Pictures) shown.insert(picture.Name);
  std::vector<std::string> stale;
  for (const auto& name : FCopies)
    if (!shown.contains(name)) stale.push_back(name);
  std::sort(stale.begin(), stale.end());
  return stale;
}

bool TLeftOvers::StillTheAlbums(const TAlbumFolder& folder, const TFile& file) {
  // Entry comes first because it fills the status that the other two tests read.
  struct stat entry {};
  return folder.Entry(file.Name, entry) && TFileIdentity::Of(entry) == file.File && folder.OwnFile(file.Name, entry);
}
