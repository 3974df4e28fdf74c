#pragma once
// The album folder for one run. It is opened once, so the kernel resolves its
// path once, and locked against other runs for as long as the run lasts; every
// file of the album is looked up, created and replaced relative to it. The
// earlier album in it is read from its pages when first asked for.
#include <memory>
#include <string>

#include "album/EarlierAlbum.h"
#include "base/FolderHandle.h"

class TAlbumFolder {
public:
  // Opens and locks the folder. A folder that cannot be opened is no error
  // here: the first file the album creates in it fails with the create error.
  // Raises EFCreateError SAlbumFolderBusy when another run holds the folder.
  explicit TAlbumFolder(const std::string& path);

  const TFolderHandle& Handle() const { return FHandle; }
  bool Entry(const std::string& name, struct stat& info) const { return FHandle.Entry(name, info); }

  // The path of a file in the folder as the user gave the folder ("out/a.jpg"),
  // and as a full path for the specified messages.
  std::string Join(const std::string& name) const;
  std::string FullName(const std::string& name) const;

  const TEarlierAlbum& EarlierAlbum() const;

private:
  std::string FPath;
  TFolderHandle FHandle;
  mutable std::unique_ptr<TEarlierAlbum> FEarlierAlbum;
};
