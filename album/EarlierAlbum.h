#pragma once
// What an album whose record is missing left in the album folder, read from
// its pages: every regular file of the running user named page<n>.html whose
// text is a page this program wrote (its generator line), classic or modern,
// and the pictures those pages show; index.html when this program wrote it,
// and the thumbnails it shows. Links, other kinds of files, other users'
// files and pages larger than any page could be are not read.
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "base/FileIdentity.h"
#include "base/FolderHandle.h"

class TEarlierAlbum {
public:
  explicit TEarlierAlbum(const TFolderHandle& folder);

  // True when a page of the earlier album shows the picture of that name.
  bool ShowsPicture(const std::string& name) const { return FPictures.contains(name); }
  const std::unordered_set<std::string>& Pictures() const { return FPictures; }
  // The earlier album's pages by number, with the file each one was.
  const std::map<int, TFileIdentity>& Pages() const { return FPages; }
  bool HasPage(int number, const TFileIdentity& file) const {
    const auto page = FPages.find(number);
    return page != FPages.end() && page->second == file;
  }
  bool HasIndex(const TFileIdentity& file) const { return FIndex && *FIndex == file; }
  // The thumbnails the index shows, as the record names them ("thumbs/<name>").
  const std::unordered_set<std::string>& Thumbnails() const { return FThumbnails; }
  bool ShowsThumbnail(const std::string& recordName) const { return FThumbnails.contains(recordName); }

private:
  void ReadPage(const TFolderHandle& folder, const std::string& name, int number);
  void ReadIndex(const TFolderHandle& folder);

  std::unordered_set<std::string> FPictures;
  std::map<int, TFileIdentity> FPages;
  std::optional<TFileIdentity> FIndex;
  std::unordered_set<std::string> FThumbnails;
};

// The page number of a name "page<n>.html" as this program writes it, or -1.
int PageNumberOf(const std::string& name);
