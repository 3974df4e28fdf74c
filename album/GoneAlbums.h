#pragma once
// The albums a tree no longer has, for a tree's run with TAlbumRun::Clean:
// below the album folder, each folder that holds an album record and that no
// album of the tree is written into, its source folder gone or renamed. One
// whose every file is the album's own (AlbumFolder.h) goes whole, its own
// gone sub-albums first; one that holds anything else, a sub-album that
// stays among it, stays whole, and what is not the album's is told. The
// tree's indexes are written from the source, so the parent's index shows
// it no more either way.
#include <string>
#include <unordered_set>
#include <vector>

struct TGoneAlbum {
  std::string Folder;                // its folder: the album folder as given, "/" and its path below it
  std::vector<std::string> Staying;  // what keeps it, below its folder ("notes.txt", "raw/"); empty when it goes
};

// Finds and removes them below `albumFolder`, whose lock the caller holds;
// `albums` holds the paths of the albums the tree writes ("" for the top,
// "2026/Rome"). A dry run removes nothing and tells what would go. Told
// sub-albums first. Raises EFCreateError when a file cannot be removed.
std::vector<TGoneAlbum> CleanGoneAlbums(const std::string& albumFolder, const std::unordered_set<std::string>& albums,
                                        bool dryRun);
