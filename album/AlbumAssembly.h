#pragma once
// The album assembly: turns a folder, a title, an author and a list of
// pictures into an album. It copies left.bmp and right.bmp from the program
// folder and every picture into the album folder, then builds each page in the
// page buffer (cleared, filled, saved as page<n>.html) in list order. The
// wizard passes its memo's lines as the buffer, the command line a
// TStringList; both get byte-identical albums.
//
// The album folder is the user's. It is opened and locked once for the run
// (AlbumFolder.h), and its record (AlbumRecord.h) tells which files are the
// album's own: only those are ever replaced or removed. Nothing is written
// through what stands at a name, no file carries its album name before it is
// complete, a picture already in place is used there, and a copy of a picture
// that has not changed since it was copied is kept (AlbumPlan.h). Every copy
// takes the picture's modification time; a picture that changes while it is
// copied is an error.
//
// With an index (TAlbumRun::Web) the run also writes a thumbnail of every
// picture into the album's folder thumbs/ and, after the pages, index.html;
// with a web copy size, large JPEG photos go in as web copies instead of
// byte copies (WebExtras.h). The order of the run: arrows, pictures, the
// thumbnail folder and thumbnails, pages, the index.
//
// Before the first write the run stops on a page, arrow, index, thumbnail or
// record name held by a file that is not the album's, and on a folder it
// cannot write into.
// After that nothing is undone: the first failure raises (EFOpenError,
// EFCreateError, EWriteError, EReadError, EStopped when asked to stop) and
// what was written before stays, recorded; the file being written when it
// failed keeps its earlier bytes, or is gone if it is new, and so do the files
// after it that other cores had made ahead, unnamed. With no pictures
// only the arrows are copied and the buffer keeps its lines; afterwards it
// holds the last page written, or the page whose save failed.
//
//   TAlbumValues values{folder, title, author, pictures, ProgramFolder()};  // Paths.h
//   CreateAlbum(values, Memo1->Lines());
#include "album/AlbumProgress.h"
#include "album/AlbumRun.h"
#include "album/AlbumValues.h"
#include "base/Strings.h"

void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress = nullptr,
                 TAlbumRun run = {});
