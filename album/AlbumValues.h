#pragma once
// What an album is made of, as the wizard's fields or the command line give it.
#include <string>
#include <vector>

struct TAlbumValues {
  std::string Folder;                 // the album folder, as given
  std::string Title;                  // any text, possibly empty
  std::string Author;                 // any text, possibly empty
  std::vector<std::string> Pictures;  // picture paths in album order
  std::string ProgramFolder;          // holds left.bmp and right.bmp; ends in "/"
};
