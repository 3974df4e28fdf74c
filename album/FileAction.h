#pragma once
// What a run does with one file of the album (AlbumPlan.h decides it).

enum class TFileAction { Create, Replace, Keep, Identical, InPlace, Repeat, Remove };

// True for the actions that write a file.
inline bool Writes(TFileAction action) { return action == TFileAction::Create || action == TFileAction::Replace; }
