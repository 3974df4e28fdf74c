#pragma once
// The file copier: copies the bytes of one file into a new file, or into an
// existing folder under the source's name. While it copies, the source is
// locked against writers and the copy against everyone else, so a call whose
// copy would be its own source fails before a byte of it changes.
#include <cstddef>
#include <string>

inline constexpr std::size_t CopyChunkSize = 8192;

// How the bytes travel. Kernel tries the kernel's own copy (copy_file_range,
// then sendfile) and falls back to the loop through one CopyChunkSize buffer
// where the kernel cannot copy; Loop uses the loop alone.
enum class TCopyRoute { Kernel, Loop };

// True when the path's attributes (FileAttributes.h) hold every bit of the mask;
// a path without attributes has none, so a mask of 0 is always held.
bool HasFileAttr(const std::string& path, int mask);

// Copies source to destination. The destination is expanded to a full path D;
// when D is an existing folder the source's file-name part is appended with one
// separator. Raises
//   EFOpenError   "Cannot open file %s" with the source as passed,
//   EFCreateError "Cannot create file %s" with D (missing folder, read-only or
//                 locked file, or D being the source itself),
//   EReadError / EWriteError when a read fails or a write is short.
// Both files are closed on every way out; a failed open creates nothing.
void CopyFileTo(const std::string& source, const std::string& destination, TCopyRoute route = TCopyRoute::Kernel);
