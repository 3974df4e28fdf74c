#pragma once
// The folders of a source tree that become albums: every folder that holds
// pictures, or folders below it that do, with its pictures and sub-albums in
// natural order ("img2" before "img10"). Reading it never leaves the tree:
// links are not followed, a folder met twice (a bind mount of itself) is not
// entered again, hidden files and folders are passed over, and so are folders
// that hold ".nomedia", folders that are albums themselves (they hold an
// album record) and the album folder when it lies inside the source. A folder
// that cannot be read is a warning naming it; the rest of the tree is read.
#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "album/AlbumRecord.h"
#include "base/FileIdentity.h"

class TWorkerPool;

struct TTreeFolder {
  static constexpr std::size_t NoParent = static_cast<std::size_t>(-1);

  std::string SourceName;  // the folder's name in the source ("" at the top)
  // Its folder's name in the parent album: the source name, numbered
  // ("Rome (2)") where it would take one of the album's own names (thumbs) or
  // a sibling's name that differs only in letter case.
  std::string AlbumName;
  std::size_t Parent = NoParent;
  std::vector<std::string> Pictures;    // file names in the folder
  std::vector<TFileStamp> Stamps;       // of each picture, as the tree was read
  std::vector<TFileStamp> Others;       // of the folder's files that are no pictures
  std::vector<std::string> OtherNames;  // and their names, in the same order
  std::vector<std::size_t> SubAlbums;   // indexes in TSourceTree::Folders()
  std::size_t PicturesBelow = 0;        // its own and those of every sub-album
};

struct TTreeWarning {
  std::string Path;  // the folder, below the source ("" for the source itself)
  int Error = 0;     // why it could not be read (errno)
};

// Whether the named regular file in the open folder, at that path below the
// source, with that status, is a picture the album can show. The files are
// asked of one after another, on the reading thread, folder by folder in the
// order of the tree (a folder's files before those of its sub-folders).
using TPictureTest = std::function<bool(int folderHandle, const std::string& name, const std::string& folderPath,
                                        const struct stat& info)>;

// Told, on the reading thread, of each folder whose files are asked of later
// (while the folders below are read), in the order they will be.
using TFolderAhead = std::function<void(const std::string& folderPath)>;

class TSourceTree {
public:
  // Reads the tree below source; output is the album folder's identity when it
  // exists. A source that cannot be opened as a folder is the only warning.
  // With workers, the status of a few folders' files is taken on them while
  // the folders below are listed.
  TSourceTree(const std::string& source, std::optional<TFileIdentity> output, const TPictureTest& isPicture,
              TWorkerPool* workers = nullptr, const TFolderAhead& ahead = {});
  ~TSourceTree();
  TSourceTree(const TSourceTree&) = delete;
  TSourceTree& operator=(const TSourceTree&) = delete;

  // The top folder first; every sub-album after its parent.
  const std::vector<TTreeFolder>& Folders() const { return FFolders; }
  // Files passed over that are not pictures (videos, sidecars, documents,
  // links), hidden ones aside.
  std::size_t SkippedFiles() const { return FSkippedFiles; }
  const std::vector<TTreeWarning>& Warnings() const { return FWarnings; }

  // A folder's path below the source, and its album's path below the album
  // folder, with "/" between the names ("" for the top).
  std::string SourcePath(std::size_t folder) const;
  std::string AlbumPath(std::size_t folder) const;

private:
  struct TFound;
  struct TFolderFiles;
  void ReadFolder(int handle, const std::string& path, TFound& found, int depth);
  void ReadFolderEntry(int handle, const std::string& path, const std::string& name, TFound& found, int depth);
  void ReadFiles(int handle, const std::string& path, std::vector<std::string> names, TFound& found);
  void TestFiles(TFolderFiles& files);
  void TestFilesWaiting(std::size_t most);
  void WaitForWorkers();
  std::size_t Keep(TFound& found, std::size_t parent);
  void NameSubAlbums(std::size_t folder);

  std::optional<TFileIdentity> FOutput;
  const TPictureTest& FIsPicture;
  TWorkerPool* FWorkers;
  const TFolderAhead& FAhead;
  // The folders whose files' status is being taken, oldest first.
  std::vector<std::unique_ptr<TFolderFiles>> FWaiting;
  std::size_t FFirstWaiting = 0;
  std::vector<TFileIdentity> FEntered;
  std::vector<TTreeFolder> FFolders;
  std::size_t FSkippedFiles = 0;
  std::vector<TTreeWarning> FWarnings;
};
