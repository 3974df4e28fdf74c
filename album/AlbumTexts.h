#pragma once
// The message texts of the album engine (base/MessageTexts.h holds the file
// texts it raises as well).
#include <string_view>

#include "base/MessageTexts.h"

namespace MessageTexts {
inline constexpr std::string_view SAlbumFolderBusy = "Another album is being written in %s";
}  // namespace MessageTexts
