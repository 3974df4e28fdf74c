#pragma once
// The album assembly: turns a folder, a title, an author and a list of
// pictures into an album. It copies left.bmp and right.bmp from the program
// folder and every picture into the album folder, then builds each page in the
// page buffer (cleared, filled, saved as page<n>.html) in list order. The
// wizard passes its memo's lines as the buffer, the command line a
// TStringList; both get byte-identical albums.
//
// Nothing is checked beforehand and nothing is undone: the first failure
// raises (EFOpenError, EFCreateError, EWriteError, EReadError) and what was
// written before stays. With no pictures only the arrows are copied and the
// buffer keeps its lines; afterwards it holds the last page written, or the
// page whose save failed.
//
//   TAlbumValues values{folder, title, author, pictures, ProgramFolder()};  // Paths.h
//   CreateAlbum(values, Memo1->Lines());
#include <string>
#include <vector>

#include "Strings.h"

struct TAlbumValues {
  std::string Folder;                 // the album folder, joined to names with "/" as it is
  std::string Title;                  // any text, possibly empty
  std::string Author;                 // any text, possibly empty
  std::vector<std::string> Pictures;  // picture paths in album order
  std::string ProgramFolder;          // holds left.bmp and right.bmp; ends in "/"
};

// Told of the run's progress; the command line shows it, the wizard passes none.
class TAlbumProgress {
public:
  virtual ~TAlbumProgress() = default;
  virtual void PictureCopied(int copied, int total) = 0;
  virtual void PageWritten(int written, int total) = 0;
};

void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress = nullptr);
