#pragma once
// The messages of a run over a tree of albums.
#include <string_view>

namespace MessageTexts {
inline constexpr std::string_view STreeNotAFolder =
    "%s is not a folder of its own (a link or a file stands at its name); its album is not written";
inline constexpr std::string_view STreeFolderBusy = "another run is writing albums into %s";
inline constexpr std::string_view STreeHome = "Home";
}  // namespace MessageTexts
