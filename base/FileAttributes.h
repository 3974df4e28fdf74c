#pragma once
// File attributes as a small bit set, taken from stat. Only two bits carry
// meaning here: the directory bit, and the read-only bit for a file that has no
// write permission bit at all (owner, group or others).
#include <string>

inline constexpr int faReadOnly = 1;
inline constexpr int faDirectory = 16;

// The attributes of the path, symbolic links followed, or -1 when the path
// cannot be stat'ed.
int FileGetAttr(const std::string& path);
