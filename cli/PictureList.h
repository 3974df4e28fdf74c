#pragma once
// The picture paths of a --from list: one per line (LF, CR LF or CR), or with
// --null each ended by a NUL byte, as `find -print0` writes them. Empty entries
// are skipped. A NUL byte in a list of lines cannot be part of a path: the list
// was meant for --null, and reading it as lines would join two names into one.
#include <string>

#include "album/PicturePaths.h"

enum class TListSeparator { LineBreak, Nul };

// Appends the list's paths to pictures. The list is a file name, or "-" for
// standard input. Raises EFOpenError or EReadError when the list cannot be
// read; returns false, with nothing appended, when a list of lines holds a NUL.
bool ReadPictureList(const std::string& list, TListSeparator separator, TPicturePaths& pictures);
