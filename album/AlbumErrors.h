#pragma once
// The errors a run raises for a file of the album folder, naming it by its
// full path.
#include <string>

#include "album/AlbumFolder.h"
#include "base/Exceptions.h"

// "Cannot create file %s", the message the copier raises too.
EFCreateError CreateError(const TAlbumFolder& folder, const std::string& name, int error);
// The same with the system's reason.
EFCreateError CreateErrorEx(const TAlbumFolder& folder, const std::string& name, int error);
// "Cannot remove %s" with the system's reason.
EFCreateError RemoveError(const TAlbumFolder& folder, const std::string& name, int error);
