#pragma once
// What the album engine says of a file in the album folder that is not the
// album's own, for the tests that expect it.
#include <string>

#include "album/AlbumTexts.h"

inline std::string NotTheAlbums(const std::string& fullPath) {
  return Format(MessageTexts::SFCreateErrorEx, {fullPath, std::string(MessageTexts::SNotTheAlbumsFile)});
}
