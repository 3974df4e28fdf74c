#pragma once
// The texts of the wizard program itself, before it has a window to show a
// message in.
#include <string_view>

namespace MessageTexts {
inline constexpr std::string_view SNoDisplay =
    "velumbra: no display found; start Velumbra in an X11 or a Wayland desktop session";
}  // namespace MessageTexts
