#pragma once
// The album assembly: turns a folder, a title, an author and a list of
// pictures into an album. It copies left.bmp and right.bmp from the program
// folder and every picture into the album folder, then builds each page in the
// page buffer (cleared, filled, saved as page<n>.html) in list order. The
// wizard passes its memo's lines as the buffer, the command line a
// TStringList; both get byte-identical albums.
//
// The album folder is the user's. It is opened and locked once for the run
// (AlbumFolder.h); nothing is written through what stands at a name, a file
// that no earlier album wrote is never replaced, a picture already in place is
// used there, and a copy that an earlier album made of the same picture (same
// size and modification time) is kept (AlbumPlan.h). Every copy takes the
// picture's modification time.
//
// Nothing else is checked beforehand and nothing is undone: the first failure
// raises (EFOpenError, EFCreateError, EWriteError, EReadError) and what was
// written before stays; the file being written when it failed keeps its
// earlier bytes, or is gone if it is new. With no pictures only the arrows are
// copied and the buffer keeps its lines; afterwards it holds the last page
// written, or the page whose save failed.
//
//   TAlbumValues values{folder, title, author, pictures, ProgramFolder()};  // Paths.h
//   CreateAlbum(values, Memo1->Lines());
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "album/AlbumPlan.h"
#include "album/AlbumValues.h"
#include "base/Strings.h"

enum class TFileKind { Arrow, Picture, Page };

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
  // Before and after each file, in the order of the run. A failure raised
  // between the two belongs to that file. Whether a page replaces a file is
  // known only once it is written: before, its action reads Create.
  virtual void FileStarted(const TAlbumFile& /*file*/) {}
  virtual void FileDone(const TAlbumFile& /*file*/) {}
  virtual void PictureCopied(int /*copied*/, int /*total*/) {}
  virtual void PageWritten(int /*written*/, int /*total*/) {}
  // With TAlbumRun::Clean: a copy an earlier album's page showed that no page
  // of the new album shows. It stays; only the user can tell whether it goes.
  virtual void StaleCopy(std::string_view /*name*/) {}
};

struct TAlbumRun {
  // Makes every check the run can make without writing and reports every
  // file as the run would treat it; writes nothing.
  bool DryRun = false;
  // After the new pages, removes the earlier album's pages beyond the new last
  // one, and reports the copies no new page shows.
  bool Clean = false;
};

void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress = nullptr,
                 TAlbumRun run = {});
