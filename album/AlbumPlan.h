#pragma once
// What a run does with each file, decided before anything is written, from
// the album folder as it stands. A file at an album name that is not the
// album's own (AlbumFolder.h) is never replaced or removed.
//
// Pictures are files, known by device and inode: the same file listed twice
// (under any path) is copied once. Each gets a name of its own in the folder
// (NameRegister.h), and a name is only used when what stands there may go:
//
//   at the candidate name                        | action
//   ---------------------------------------------|---------------------------
//   nothing                                      | Create
//   the picture itself (same file)               | InPlace: used where it is
//   the album's copy of this very picture,       | Keep (the quick check)
//     which has not changed since                |
//   any other copy of the album's                | Replace
//   a regular file of the user's with the same   | Identical: used as it is
//     bytes                                      |
//   another listed picture                       | next candidate
//   a folder, or anything else not the album's   | next candidate, told
//
// A picture that goes in as a web copy or without its location (WebExtras.h)
// is never used in place or as an identical file of the user's: those names
// are passed over, told. Its copy is kept only while it was made with the
// same options.
//
// The arrows and the pages have fixed names: nothing there is Create, the
// album's own file Replace (an arrow whose program arrow is unchanged Keep),
// the program's arrow itself InPlace and a file with its very bytes
// Identical; anything else stops the run before its first write, naming the
// file. So does anything but a regular file of the user's at the record's
// name. With an index, index.html is planned as a page, the thumbnail folder
// thumbs/ must be absent or the album's own, and every thumbnail name in it
// nothing (Create), the album's own thumbnail (Keep while its picture and
// size are those it was made of, else Replace), or the run stops.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "album/AlbumFolder.h"
#include "album/AlbumValues.h"
#include "album/FileAction.h"
#include "base/FileIdentity.h"
#include "base/NewFile.h"
#include "base/WorkerPool.h"
#include "imaging/BoxReducer.h"
#include "imaging/MetadataCleaner.h"

class TAlbumPictures;

// 56 bytes: the small fields together, so that they share one word.
struct TPlannedFile {
  std::string Name;  // its name in the album folder
  TFileAction Action = TFileAction::Create;
  bool WebCopy = false;      // a picture that goes in as a web copy
  bool Cleaned = false;      // a picture that goes in without its location (WebExtras.h)
  TPictureMetadata Kept{};   // of a picture published for the web: what its copy keeps
  TFileIdentity Replaced{};  // with Replace: the album's file that goes
};

struct TPlannedThumbnail {
  // Its name as the record has it, "thumbs/<name>"; empty for a picture of a
  // kind that gets no thumbnail. Repeat for a picture listed before.
  TPlannedFile File;
  TPictureSize Size{};  // of a thumbnail kept as it is
  int Box = 0;          // the square it fits in
};

// 32 bytes, the action last.
struct TPlannedPage {
  TFileIdentity Replaced{};
  // Of the album's file at the name, when the record holds its digest: a new
  // text with these bytes is not written again. Size -1 also for a file too
  // large to be a page.
  const TDigestValue* Digest = nullptr;
  std::int32_t Size = -1;
  TFileAction Action = TFileAction::Create;
};

// A picture that passed over a name because a file not the album's stands there.
struct TTakenName {
  std::size_t Picture;  // its index in the list
  std::string Name;
};

struct TAlbumPlan {
  std::array<TPlannedFile, 2> Arrows;
  std::vector<TPlannedFile> Pictures;  // one per listed entry, in list order
  std::vector<TPlannedPage> Pages;     // page<n>.html, n from 0
  TPlannedFile Record;
  std::vector<TTakenName> TakenNames;
  // What the web options' look at the pictures found that the user should
  // know, in list order (WebExtras.h: SurveyWarning).
  std::vector<std::string> Warnings;
  TFileIdentitySet Sources;  // the listed pictures: no album file may take their names
  // Each listed entry's picture as it stood when the run planned (Size -1 for
  // a path that led to no regular file), in list order.
  std::vector<TFileStamp> SourceStamps;
  bool Published = false;  // made for the web (TWebOptions::PublishesForWeb): Kept is known

  // With an index: index.html, the thumbnail folder (Create, or Keep when the
  // album's stands) and one thumbnail per listed entry.
  bool Index = false;
  TPlannedPage IndexPage;
  TFileAction ThumbnailFolder = TFileAction::Keep;
  std::vector<TPlannedThumbnail> Thumbnails;

  // The options the plan was made for. The modern album copies no arrows,
  // and its index has a second thumbnail of every entry at twice the size,
  // for sharp screens: Thumbnails then holds every entry's thumbnail, then
  // every entry's double one.
  TWebOptions Web;
  bool CopiesArrows = true;
  bool DoubleThumbnails() const { return Thumbnails.size() > Pictures.size(); }
  // What the run knows of each listed picture (AlbumPictures.h), or nullptr:
  // the pictures are then read where the plan and the pages need them. The
  // writer notes the thumbnails in it.
  TAlbumPictures* Facts = nullptr;
};

// The listed pictures' status, taken on the workers while the run does
// something else (reads the album folder's record); `paths` must outlive it.
class TPictureStamps {
public:
  TPictureStamps(const TPicturePaths& paths, TWorkerPool* pool);
  // Waits for them.
  std::vector<TFileStamp> Take();

private:
  std::vector<TFileStamp> FStamps;
  TWorkerPool::TBatch FBatch;  // after FStamps, which its pieces fill
};

// Raises EFCreateError, before anything is written, for a page, arrow or
// record name held by a file that is not the album's. With `facts`, the
// pictures' stamps and surveys and the kept thumbnails' sizes come from them.
// The status checks are made on the pool's workers, when there is one; the
// pictures' status is taken from `stamps` when they were taken ahead for
// these very pictures.
TAlbumPlan PlanAlbum(const TAlbumValues& values, const TAlbumFolder& folder, const TWebOptions& web = {},
                     TAlbumPictures* facts = nullptr, TWorkerPool* pool = nullptr, TPictureStamps* stamps = nullptr);

// The picture's name and status as it is now, for the quick check.
TFileStamp StampOfPath(const std::string& path);
TFileStamp StampOfPath(const char* path);

// How a file the run writes may take its name, and the album's file it
// replaces (nullptr when it takes a free name).
inline TNameUse NameUseOf(const TPlannedFile& planned) {
  return planned.Action == TFileAction::Create ? TNameUse::CreateOnly : TNameUse::CreateOrReplace;
}
inline const TFileIdentity* ReplacedBy(const TPlannedFile& planned) {
  return planned.Action == TFileAction::Replace ? &planned.Replaced : nullptr;
}
