#pragma once
// What a run does with each arrow and picture, decided before anything is
// written, from the album folder as it stands.
//
// Pictures are files, known by device and inode: the same file listed twice
// (under any path) is copied once. Each gets a name of its own in the folder
// (NameRegister.h), and a name is only used when what stands there may go:
//
//   at the candidate name                       | action
//   --------------------------------------------|---------------------------
//   nothing                                     | Create
//   the picture itself (same file)              | InPlace: used where it is
//   a copy an earlier album's page shows, with  | Keep (the quick check)
//     the picture's size and modification time  |
//   any other entry an earlier album's page     | Replace
//     shows (a link included)                   |
//   a foreign regular file with the same bytes  | Identical: used as it is
//   a folder, another listed picture, or any    | next candidate: left alone
//     other foreign entry                       |
//
// The arrows are the album's own names: Create, InPlace (the album folder is
// the program folder), Keep (same size and time) or Replace.
#include <array>
#include <string>
#include <vector>

#include "album/AlbumFolder.h"
#include "album/AlbumValues.h"
#include "base/FileIdentity.h"

enum class TFileAction { Create, Replace, Keep, Identical, InPlace, Repeat, Remove };

struct TPlannedFile {
  std::string Name;  // its name in the album folder
  TFileAction Action = TFileAction::Create;
};

inline constexpr std::array<const char*, 2> ArrowNames = {"left.bmp", "right.bmp"};

struct TAlbumPlan {
  std::array<TPlannedFile, 2> Arrows;
  std::vector<TPlannedFile> Pictures;  // one per listed entry, in list order
  TFileIdentitySet Sources;            // the listed pictures: no album file may take their names
};

TAlbumPlan PlanAlbum(const TAlbumValues& values, const TAlbumFolder& folder);

// True for the actions that write a file.
inline bool Writes(TFileAction action) { return action == TFileAction::Create || action == TFileAction::Replace; }
