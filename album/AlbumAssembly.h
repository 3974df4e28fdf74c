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
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "album/AlbumPlan.h"
#include "album/AlbumValues.h"
#include "base/Strings.h"

// Folder is the thumbnail folder; WebCopy a picture that goes in as one.
enum class TFileKind { Arrow, Picture, WebCopy, Thumbnail, Folder, Page, Index };

// One file of the run as it is reported.
struct TAlbumFile {
  TFileKind Kind;
  std::string_view Source;  // the arrow's or picture's path; empty for a page
  std::string_view Name;    // its name in the album folder
  TFileAction Action;
};

// Told of the run as it goes; the command line shows it, the wizard passes none.
class TAlbumProgress {
public:
  virtual ~TAlbumProgress() = default;
  // Something the user should know that does not stop the run.
  virtual void Warning(const std::string& /*message*/) {}
  // Before anything is written: a picture (its copy or web copy, under the
  // name it goes in as) passes over a name because a file that is not the
  // album's stands there.
  virtual void NameTaken(const TAlbumFile& /*picture*/, std::string_view /*taken*/) {}
  // Before and after each file, in the order of the run. A failure raised
  // between the two belongs to that file.
  virtual void FileStarted(const TAlbumFile& /*file*/) {}
  virtual void FileDone(const TAlbumFile& /*file*/) {}
  virtual void PictureCopied(int /*copied*/, int /*total*/) {}
  virtual void ThumbnailMade(int /*made*/, int /*total*/) {}
  virtual void PageWritten(int /*written*/, int /*total*/) {}
  // With TAlbumRun::Clean: a copy of the earlier album's that no page of the
  // new album shows. It stays; only the user can tell whether it goes.
  virtual void StaleCopy(std::string_view /*name*/) {}
};

struct TAlbumRun {
  // Makes every check the run can make without writing and reports every
  // file as the run would treat it; writes nothing.
  bool DryRun = false;
  // After the new pages, removes the earlier album's pages beyond the new last
  // one, its thumbnails of pictures no longer in the album, and an index the
  // album no longer has (those still as the album wrote them), and reports
  // the copies no new page shows.
  bool Clean = false;
  // An index with thumbnails, web copies of large photos.
  TWebOptions Web{};
  // How many files are made at once: 0 for one per core, 1 for one after
  // another. Either way they take their names, and are told, in the order of
  // the run, one after another (OrderedJobs.h).
  unsigned Workers = 0;
};

void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress = nullptr,
                 TAlbumRun run = {});
