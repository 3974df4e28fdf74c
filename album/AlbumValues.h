#pragma once
// What an album is made of, as the wizard's fields or the command line give it.
#include <cstddef>
#include <string>
#include <vector>

#include "album/PicturePaths.h"

// The design of the pages: the classic page format, which the wizard writes
// too, or the modern pages and index for today's screens.
enum class TAlbumTheme { Classic, Modern };

// A sub-album as its parent's modern index shows it, every path relative to
// the parent album's folder and percent-encoded already.
struct TSubAlbumTile {
  std::string Name;   // the folder's name, raw text
  std::string Link;   // "Rome/index.html"
  std::string Cover;  // "Rome/thumbs/IMG_1.jpg"; empty when it has none
  int CoverWidth = 0;
  int CoverHeight = 0;
  std::size_t Photos = 0;  // its own pictures and those of its sub-albums
  std::string FirstTaken;  // the date range of its own pictures, "2026-07-14"
  std::string LastTaken;
};

// A step of the trail from the top album down: its name and the link to its
// index relative to the page ("../index.html"); the album itself last, no link.
struct TTrailStep {
  std::string Name;
  std::string Link;
};

// Where an album of a tree stands: the trail back up and its sub-albums. A
// single album has neither, and its pages show none.
struct TAlbumPlace {
  std::vector<TTrailStep> Trail;
  std::vector<TSubAlbumTile> SubAlbums;
};

// What velumbra-album adds to an album for today's web when asked; the
// wizard's album has none of it.
struct TWebOptions {
  TAlbumTheme Theme = TAlbumTheme::Classic;
  bool Index = false;         // index.html and a thumbnail of every picture in thumbs/
  int ThumbnailSize = 240;    // the box the thumbnails fit in, 32 to 1024 pixels
  int MaxSize = 0;            // a JPEG larger on its long side goes in as a web copy of this size; 0: none does
  int Quality = 85;           // of the web copies, 1 to 100
  bool KeepMetadata = false;  // the web copies keep every segment of the picture's
  // The album's place in a tree of albums, the caller's for the run; nullptr
  // for a single album.
  const TAlbumPlace* Place = nullptr;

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
  std::string Folder;         // the album folder, as given
  std::string Title;          // any text, possibly empty
  std::string Author;         // any text, possibly empty
  TPicturePaths Pictures;     // picture paths in album order
  std::string ProgramFolder;  // holds left.bmp and right.bmp; ends in "/"
};
