/*
 * Builds, without throwing, the exceptions for one file of the album folder: each puts the file's
 * full path into its message and passes the system's error number along, and the throw is left to
 * the caller.
 */
#include "album/AlbumErrors.h"

#include "base/FileHandles.h"
#include "base/MessageTexts.h"

EFCreateError CreateError(const TAlbumFolder& folder, const std::string& name, int error) {
  return EFCreateError(Format(MessageTexts::SFCreateError, {folder.FullName(name)}), error);
}

EFCreateError CreateErrorEx(const TAlbumFolder& folder, const std::string& name, int error) {
  return EFCreateError(Format(MessageTexts::SFCreateErrorEx, {folder.FullName(name), SysErrorMessage(error)}), error);
}

EFCreateError RemoveError(const TAlbumFolder& folder, const std::string& name, int error) {
  return EFCreateError(Format(MessageTexts::SFRemoveError, {folder.FullName(name), SysErrorMessage(error)}), error);
}
