#pragma once
// The arguments of velumbra-album:
//   --output FOLDER [--title TEXT] [--author TEXT] [--from LIST] [--null]
//   [--index [--thumb-size N]] [--max-size N [--quality Q] [--keep-metadata]]
//   [--jobs N] [--strict] [--dry-run] [--clean] [--adopt] [--verbose]
//   [--sort none|name|date] { [--] PICTURE... | --tree SOURCE }
// Options are named in full, take their value as the next argument or after
// "=" and may stand between the pictures; after "--" every argument is a
// picture. "--from" may be repeated; its lists are read later, in order, after
// the pictures given here.
#include <string>
#include <vector>

#include "album/AlbumValues.h"
#include "album/PictureOrder.h"

struct TCommandLine {
  bool Help = false;
  bool Version = false;
  std::string Output;
  std::string Title;
  std::string Author;
  std::vector<std::string> Pictures;
  std::vector<std::string> Lists;  // "-" stands for standard input
  bool NullSeparated = false;      // the lists' entries end in NUL bytes, not line breaks
  bool DryRun = false;
  bool Clean = false;
  bool Adopt = false;  // the folder's pages are the album's though its record is missing
  bool Verbose = false;
  bool Strict = false;  // a damaged picture stops the run
  TWebOptions Web;
  // The order of the pictures: as given unless asked, by date in a tree.
  TPictureOrder Sort = TPictureOrder::AsGiven;
  std::string Tree;        // the source folder of a tree of albums; empty for one album
  unsigned Jobs = 0;       // files made at once; 0: one per core
  std::string UsageError;  // empty when the arguments are usable
};

// Reads the arguments with getopt_long, whose state is global: one call at a
// time, any number of them in a process.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
