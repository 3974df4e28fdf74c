#pragma once
// What an album is made of, as the wizard's fields or the command line give it.
#include <string>
#include <vector>

// The design of the pages: the classic page format, which the wizard writes
// too, or the modern pages and index for today's screens.
enum class TAlbumTheme { Classic, Modern };

// What velumbra-album adds to an album for today's web when asked; the
// wizard's album has none of it.
struct TWebOptions {
  TAlbumTheme Theme = TAlbumTheme::Classic;
  bool Index = false;         // index.html and a thumbnail of every picture in thumbs/
  int ThumbnailSize = 240;    // the box the thumbnails fit in, 32 to 1024 pixels
  int MaxSize = 0;            // a JPEG larger on its long side goes in as a web copy of this size; 0: none does
  int Quality = 85;           // of the web copies, 1 to 100
  bool KeepMetadata = false;  // the web copies keep every segment of the picture's

  bool Any() const { return Index || MaxSize > 0 || Modern(); }
  bool Modern() const { return Theme == TAlbumTheme::Modern; }
  // The album is made for publishing on the web: its pictures go out without
  // their location unless the user keeps every segment.
  bool PublishesForWeb() const { return MaxSize > 0 || Modern(); }
  // Pictures that browsers other than Safari do not show (HEIC, TIFF) go in
  // as JPEG web copies: in every album made for publishing on the web.
  bool ConvertsForBrowsers() const { return PublishesForWeb(); }
};

struct TAlbumValues {
  std::string Folder;                 // the album folder, as given
  std::string Title;                  // any text, possibly empty
  std::string Author;                 // any text, possibly empty
  std::vector<std::string> Pictures;  // picture paths in album order
  std::string ProgramFolder;          // holds left.bmp and right.bmp; ends in "/"
};
