/*
 * Walks down from the album folder, entering the sub-folders whose paths are in the set of albums
 * and cleaning the others that hold a record. Cleaning sorts the names inside into own files and
 * staying ones, goes into recorded sub-folders on the way, and removes the folder only when
 * nothing stays. The results gather in Gone as the walk goes.
 */
#include "album/GoneAlbums.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "album/AlbumErrors.h"
#include "album/AlbumFolder.h"
#include "album/AlbumRecord.h"
#include "album/IndexPage.h"
#include "base/FolderHandle.h"
#include "base/StopRequest.h"

namespace {

// The top's path is empty, so its children get no leading slash: "2026", then "2026/Rome".
std::string Joined(const std::string& path, const std::string& name) { return path.empty() ? name : path + "/" + name; }

// The names in an open folder but "." and "..", read through a duplicate of
// its handle; with `foldersOnly`, those the listing does not tell are no folder.
std::vector<std::string> NamesIn(int handle, bool foldersOnly = false) {
  std::vector<std::string> names;
  const int listing = dup(handle);
  DIR* folder = listing >= 0 ? fdopendir(listing) : nullptr;
  if (folder == nullptr) {
    // fdopendir takes the descriptor over only when it succeeds, so after a failure it is still to
    // be closed here. The caller then gets an empty list.
    if (listing >= 0) close(listing);
    return names;
  }
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    // Some file systems tell no type in a listing (DT_UNKNOWN); those names pass, and IsFolder
    // settles them by their status.
    if (foldersOnly && entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  return names;
}

bool IsFolder(const TFolderHandle& folder, const std::string& name) {
  struct stat info {};
  return folder.Entry(name, info) && S_ISDIR(info.st_mode);
}

bool HoldsRecord(const TFolderHandle& folder) {
  struct stat info {};
  return folder.Entry(std::string(RecordFileName), info);
}

// Keeps references to the caller's path and set, so it must not outlive them.
class TCleaner {
public:
  TCleaner(const std::string& root, const std::unordered_set<std::string>& albums, bool dryRun)
      : FRoot(root), FAlbums(albums), FDryRun(dryRun) {}

  // The sub-folders of an album the tree writes: its own albums are looked
  // into, gone ones cleaned; a folder without a record is the user's.
  void Visit(const TFolderHandle& folder, const std::string& path) {
    for (const std::string& name : NamesIn(folder.Handle(), true)) {
      CheckStop();
      if (name.starts_with('.') || !IsFolder(folder, name)) continue;
      const std::string below = Joined(path, name);
      const TFolderHandle sub(folder, name);
      if (!sub.Opened()) continue;
      // With "2026" in the set and "2026/Rome" not, the walk enters 2026, and Rome is cleaned if
      // it holds a record.
      if (FAlbums.contains(below))
        Visit(sub, below);
      else if (HoldsRecord(sub))
        Clean(folder, name, below);
    }
  }

  std::vector<TGoneAlbum> Gone;

private:
  struct TOwn {
    std::string Name;  // as the record names it
    // The file as it was when sorted; Remove compares it again before unlinking, so a file put in
    // its place meanwhile is not taken.
    TFileIdentity File;
  };

  // Whether the gone album at the path went (or would go, in a dry run).
  bool Clean(const TFolderHandle& parent, const std::string& name, const std::string& path) {
    struct stat entry {};
    // A folder already gone does not keep its parent, and is not told in Gone.
    if (!parent.Entry(name, entry)) return true;
    const TAlbumFolder album(Joined(FRoot, path), false, TFileIdentity::Of(entry));
    std::vector<std::string> staying;
    std::vector<TOwn> own;
    if (!FDryRun) album.RemoveLeftovers();
    for (const std::string& inside : NamesIn(album.Handle().Handle())) {
      if (inside == RecordFileName) continue;
      Sort(album, path, inside, own, staying);
    }
    if (staying.empty() && !FDryRun) Remove(album, own, parent, name, staying);
    // Added after the contents were sorted, so sub-albums cleaned from Sort stand before their
    // parent.
    Gone.push_back({FRoot + "/" + path, staying});
    return staying.empty();
  }

  // Puts one name into own or staying, or into neither when it is gone. It calls itself for each
  // thumbnail, as "thumbs/<name>", and calls Clean for a sub-folder with a record, so the two
  // recurse through nested albums.
  void Sort(const TAlbumFolder& album, const std::string& path, const std::string& name, std::vector<TOwn>& own,
            std::vector<std::string>& staying) {
    struct stat entry {};
    if (!album.Entry(name, entry)) return;
    if (name == ThumbnailFolderName && album.Thumbnails() != nullptr) {
      for (const std::string& thumbnail : NamesIn(album.Thumbnails()->Handle()))
        Sort(album, path, std::string(ThumbnailFolderName) + "/" + thumbnail, own, staying);
      own.push_back({name, TFileIdentity::Of(entry)});
      return;
    }
    if (S_ISDIR(entry.st_mode)) {
      const TFolderHandle sub(album.Handle(), name);
      // Clean removes the sub-album here, before it is known whether the parent can go. Only one
      // that went, or would go in a dry run, is left out of staying.
      if (!(sub.Opened() && HoldsRecord(sub) && Clean(album.Handle(), name, Joined(path, name))))
        staying.push_back(name + "/");
      return;
    }
    if (album.OwnFile(name, entry))
      own.push_back({name, TFileIdentity::Of(entry)});
    else
      staying.push_back(name);
  }

  // Files first, each while it still is the file found, then the thumbnail
  // folder, the record and the folder itself; a file that arrived meanwhile
  // keeps the folder, and is told.
  void Remove(const TAlbumFolder& album, const std::vector<TOwn>& own, const TFolderHandle& parent,
              const std::string& name, std::vector<std::string>& staying) {
    for (const TOwn& file : own) {
      const bool thumbnail = file.Name.starts_with(std::string(ThumbnailFolderName) + "/");
      if (file.Name == ThumbnailFolderName) continue;
      struct stat now {};
      if (!album.Entry(file.Name, now) || TFileIdentity::Of(now) != file.File) continue;
      const int at = thumbnail ? album.Thumbnails()->Handle() : album.Handle().Handle();
      // "thumbs/a.jpg" is unlinked as "a.jpg" through the thumbnail folder's own handle.
      const std::string inFolder = thumbnail ? file.Name.substr(ThumbnailFolderName.size() + 1) : file.Name;
      if (unlinkat(at, inFolder.c_str(), 0) != 0) throw RemoveError(album, file.Name, errno);
    }
    const std::string thumbnails(ThumbnailFolderName);
    // A folder that is not empty may be reported by either error number, and is no failure here.
    if (album.Thumbnails() != nullptr && unlinkat(album.Handle().Handle(), thumbnails.c_str(), AT_REMOVEDIR) != 0 &&
        errno != ENOTEMPTY && errno != EEXIST)
      throw RemoveError(album, thumbnails, errno);
    const std::string record(RecordFileName);
    // The record goes after the files: if an unlink above throws, it is still there, and
    // HoldsRecord finds the album again on a later run.
    if (unlinkat(album.Handle().Handle(), record.c_str(), 0) != 0 && errno != ENOENT)
      throw RemoveError(album, record, errno);
    if (unlinkat(parent.Handle(), name.c_str(), AT_REMOVEDIR) == 0) return;
    if (errno != ENOTEMPTY && errno != EEXIST) throw RemoveError(album, "", errno);
    staying = NamesIn(album.Handle().Handle());
  }

  const std::string& FRoot;
  const std::unordered_set<std::string>& FAlbums;
  bool FDryRun;
};

}  // namespace

std::vector<TGoneAlbum> CleanGoneAlbums(const std::string& albumFolder, const std::unordered_set<std::string>& albums,
                                        bool dryRun) {
  const TFolderHandle top(albumFolder);
  // An album folder that does not open has no gone albums; nothing is raised.
  if (!top.Opened()) return {};
  TCleaner cleaner(albumFolder, albums, dryRun);
  cleaner.Visit(top, "");
  // A member is not moved by a plain return, so without std::move the list would be copied.
  return std::move(cleaner.Gone);
}
