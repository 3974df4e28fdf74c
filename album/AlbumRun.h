#pragma once
// How a run goes (AlbumAssembly.h): checked only, cleaned up after, with
// the web extras, on how many cores.
#include <optional>
#include <string>
#include <unordered_set>

#include "album/AlbumValues.h"
#include "base/FileIdentity.h"

class TKnownPictures;
class TSharedWorkers;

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
  // The user's word that the folder's own pages, and the copies they show,
  // are the album's: for an album whose record is missing (an upload tool
  // that skipped hidden files, a copy of its visible files). Never a page's
  // word: without it and without a record, only a file with the very bytes
  // the album would write is used.
  bool Adopt = false;
  // A damaged picture stops the run, as any failure does. Without it, a JPEG
  // cut short or with corrupt data gets its thumbnail and web copy from what
  // decodes, and a picture that does not decode at all goes in as a byte
  // copy with its name for a tile; each is told (TAlbumProgress::PictureDamaged).
  // velumbra-album turns it off unless asked for it (--strict).
  bool Strict = true;
  // For an album written as part of a larger run (a tree): the very folder
  // the caller made or checked, so that a link or another folder put at its
  // path meanwhile is refused rather than written into; and whether the
  // caller already holds the folder's lock for the whole run.
  std::optional<TFileIdentity> ExpectedFolder = std::nullopt;
  bool FolderLockedByCaller = false;
  // In a dry run: the folder is not there yet, and the caller's run would
  // make it; the album is planned and told as in an empty folder.
  bool FolderToBeMade = false;
  // What the caller knows of pictures by their stamps (KnownPictures.h), as
  // a tree's walk read them: a modern album reads none of those again.
  const TKnownPictures* Known = nullptr;
  // What is known of files beside the pictures that are none (a tree's
  // folder's videos and texts): the record keeps it too, so that the next
  // walk of the tree need not read them.
  const TKnownPictures* KnownBeside = nullptr;
  // The names of every file in the pictures' folder when the caller has just
  // read it (a tree's walk): a sidecar (ModernFacts.h) not among them is not
  // looked for.
  const std::unordered_set<std::string>* FilesBeside = nullptr;
  // Workers the caller keeps for several albums (SharedWorkers.h); nullptr:
  // the run starts its own when it first has a file to make.
  TSharedWorkers* SharedWorkers = nullptr;
  // Checks only whether the album stands as it would be written: the run
  // goes as usual while it changes nothing, and raises EAlbumChanged
  // (AlbumChanged.h) where it would first write or remove anything. A tree
  // checks its unchanged albums side by side this way.
  bool GiveUpOnWrite = false;
};
