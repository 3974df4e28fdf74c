#pragma once
// The file copier: copies the bytes of one file into a new file, or into an
// existing folder under the source's name. The source is locked against
// writers while it is read; the copy is written as a new file that takes its
// name only when complete (NewFile.h), so nothing is ever written through a
// link, FIFO or device at the destination, and a failed copy leaves the file
// that was there as it was.
#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "album/AlbumRecord.h"

#include "base/FileIdentity.h"
#include "base/FolderHandle.h"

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
//   EFOpenError   "Cannot open file %s" with the source as passed: missing,
//                 unreadable, locked, or not a regular file (a FIFO, device or
//                 folder is refused at once, without waiting);
//   EFCreateError "Cannot create file %s" with D: missing folder, read-only,
//                 locked file or folder at D, or D being the source itself;
//   EReadError / EWriteError when a read or write fails, or a write takes
//                 nothing; each with the system's error number where the
//                 system gave one.
// Both files are closed on every way out; a failed open creates nothing.
void CopyFileTo(const std::string& source, const std::string& destination, TCopyRoute route = TCopyRoute::Kernel);

// The steps of CopyFileTo for a caller that holds the destination folder open
// itself (the album). OpenCopySource raises EFOpenError as above and returns
// an open, shared-locked handle; CopyFileContents copies from the handles'
// offsets to the end (EReadError, EWriteError), or, given the size the file
// had when it was opened (its lock keeps writers out), that many bytes, and
// returns the bytes it copied; KeepModificationTime gives the
// copy the source's modification time, from the status OpenCopySource read,
// or raises EWriteError "Stream write error" with the system's reason.
int OpenCopySource(const std::string& source, struct stat* info = nullptr);
off_t CopyFileContents(int source, int destination, TCopyRoute route = TCopyRoute::Kernel, off_t size = -1);
void KeepModificationTime(int destination, const struct stat& source);
// After a copy: raises EReadError "%s changed while it was copied", with the
// source's path, when the source's size or modification time differ from
// `before` or the copy (its status given) did not come out that size. The
// shared lock keeps out only writers that lock; this catches the others.
void CheckCopyUnchanged(const std::string& source, int sourceHandle, const struct stat& before,
                        const struct stat& copy);
// The same for a file made from the source (a thumbnail), without its size.
void CheckPictureUnchanged(const std::string& source, int sourceHandle, const struct stat& before);

// The copy of a picture whose status the run took when it planned
// (`planned`: device, inode, size, modification time), without asking for
// it again before the copy. OpenPlannedSource opens and shared-locks it and
// raises EFOpenError as OpenCopySource does for a path that does not open.
// CopyPlannedContents copies it in the kernel, which copies nothing but a
// regular file, and then takes its status: a handle that is no regular file
// is refused with that same EFOpenError before a byte of it is read, and
// false says that the file is no longer the planned one (another file,
// another size or time: it changed since, or while it was copied), and the
// copy is to be made again as OpenCopySource and CheckCopyUnchanged make it.
int OpenPlannedSource(const std::string& source);
// The status a planned picture had, as far as its stamp tells it.
struct stat StatusOfStamp(const TFileStamp& stamp);
bool CopyPlannedContents(const std::string& source, int sourceHandle, int destination, const struct stat& planned,
                         off_t& copied);
