/*
 * Records progress calls instead of showing them, so that they can be made again later on another
 * TAlbumProgress. Each override hands its arguments to one of three Keep methods, which append one
 * TTold to FTold; TellTo walks FTold in that order and repeats the calls. Texts and metadata are
 * copied because the caller's arguments may be gone by then.
 */
#include "album/DeferredProgress.h"

#include <utility>

void TDeferredProgress::Warning(const std::string& message) { KeepText(TWhat::Warning, {}, message); }
void TDeferredProgress::NameTaken(const TAlbumFile& picture, std::string_view taken) {
  KeepFile(TWhat::NameTaken, picture, std::string(taken));
}
void TDeferredProgress::FileStarted(const TAlbumFile& file) { KeepFile(TWhat::FileStarted, file); }
void TDeferredProgress::FileDone(const TAlbumFile& file) { KeepFile(TWhat::FileDone, file); }
void TDeferredProgress::PictureCopied(int copied, int total) { KeepCounts(TWhat::PictureCopied, copied, total); }
void TDeferredProgress::ThumbnailMade(int made, int total) { KeepCounts(TWhat::ThumbnailMade, made, total); }
void TDeferredProgress::PageWritten(int written, int total) { KeepCounts(TWhat::PageWritten, written, total); }
void TDeferredProgress::StaleCopy(std::string_view name) { KeepText(TWhat::StaleCopy, name, {}); }
void TDeferredProgress::LocationsPublished(int pictures) { KeepCounts(TWhat::LocationsPublished, pictures, 0); }
// The flag travels in First as 1 or 0, and TellTo turns it back with First != 0.
void TDeferredProgress::PictureDamaged(std::string_view picture, const std::string& problem, bool decoded) {
  KeepText(TWhat::PictureDamaged, picture, problem, decoded ? 1 : 0);
}
void TDeferredProgress::PictureTooLarge(std::string_view picture, const std::string& problem) {
  KeepText(TWhat::PictureTooLarge, picture, problem);
}

void TDeferredProgress::KeepFile(TWhat what, const TAlbumFile& file, std::string text) {
  TTold& told = FTold.emplace_back();
  told.What = what;
  told.Kind = file.Kind;
  told.Action = file.Action;
  told.Source = file.Source;
  told.Name = file.Name;
  told.Text = std::move(text);
  // The metadata itself is copied, not the pointer; a null Kept leaves the optional empty, and
  // FileOf makes that null again.
  if (file.Kept != nullptr) told.Kept = *file.Kept;
}

void TDeferredProgress::KeepText(TWhat what, std::string_view name, std::string text, int first) {
  TTold& told = FTold.emplace_back();
  told.What = what;
  told.Name = name;
  told.Text = std::move(text);
  told.First = first;
}

// PictureCopied(3, 10) is kept as First 3 and Second 10. LocationsPublished has a single count, so
// its 0 in Second is not read back.
void TDeferredProgress::KeepCounts(TWhat what, int first, int second) {
  TTold& told = FTold.emplace_back();
  told.What = what;
  told.First = first;
  told.Second = second;
}

// Kept points into told, so the result may be used only while that entry stays in place in FTold.
TAlbumFile TDeferredProgress::FileOf(const TTold& told) {
  return {told.Kind, told.Source, told.Name, told.Action, told.Kept ? &*told.Kept : nullptr};
}

// FTold is left as it is, so a second call would tell everything again.
void TDeferredProgress::TellTo(TAlbumProgress& progress) const {
  for (const TTold& told : FTold) {
    // Without a default, a TWhat added without its case here would be kept but not told.
    switch (told.What) {
      case TWhat::Warning: progress.Warning(told.Text); break;
      case TWhat::NameTaken: progress.NameTaken(FileOf(told), told.Text); break;
      case TWhat::FileStarted: progress.FileStarted(FileOf(told)); break;
      case TWhat::FileDone: progress.FileDone(FileOf(told)); break;
      case TWhat::PictureCopied: progress.PictureCopied(told.First, told.Second); break;
      case TWhat::ThumbnailMade: progress.ThumbnailMade(told.First, told.Second); break;
      case TWhat::PageWritten: progress.PageWritten(told.First, told.Second); break;
      case TWhat::StaleCopy: progress.StaleCopy(told.Name); break;
      case TWhat::LocationsPublished: progress.LocationsPublished(told.First); break;
      case TWhat::PictureDamaged: progress.PictureDamaged(told.Name, told.Text, told.First != 0); break;
      case TWhat::PictureTooLarge: progress.PictureTooLarge(told.Name, told.Text); break;
    }
  }
}
