#include "album/AlbumFolder.h"

#include "album/AlbumTexts.h"
#include "base/Exceptions.h"
#include "base/Paths.h"

TAlbumFolder::TAlbumFolder(const std::string& path) : FPath(path), FHandle(path) {
  if (FHandle.Opened() && !FHandle.LockExclusive())
    throw EFCreateError(Format(MessageTexts::SAlbumFolderBusy, {ExpandFileName(path)}));
}

std::string TAlbumFolder::Join(const std::string& name) const {
  if (FPath.empty() || FPath.back() == PathDelim) return FPath + name;
  return FPath + PathDelim + name;
}

// The folder's text is joined with one separator as it stands, so a folder
// given with a trailing separator reads as it was given.
std::string TAlbumFolder::FullName(const std::string& name) const { return ExpandFileName(FPath + PathDelim + name); }

const TEarlierAlbum& TAlbumFolder::EarlierAlbum() const {
  if (!FEarlierAlbum) FEarlierAlbum = std::make_unique<TEarlierAlbum>(FHandle);
  return *FEarlierAlbum;
}
