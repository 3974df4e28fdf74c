#pragma once
// What a run tells of itself, kept to be told later: a tree checks albums
// side by side, and tells each album's run, in the tree's order, once the
// albums before it are told.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "album/AlbumProgress.h"

class TDeferredProgress : public TAlbumProgress {
public:
  void Warning(const std::string& message) override;
  void NameTaken(const TAlbumFile& picture, std::string_view taken) override;
  void FileStarted(const TAlbumFile& file) override;
  void FileDone(const TAlbumFile& file) override;
  void PictureCopied(int copied, int total) override;
  void ThumbnailMade(int made, int total) override;
  void PageWritten(int written, int total) override;
  void StaleCopy(std::string_view name) override;
  void LocationsPublished(int pictures) override;
  void PictureDamaged(std::string_view picture, const std::string& problem, bool decoded) override;
  void PictureTooLarge(std::string_view picture, const std::string& problem) override;

  // Tells everything kept, in the order it was told.
  void TellTo(TAlbumProgress& progress) const;

private:
  enum class TWhat {
    Warning,
    NameTaken,
    FileStarted,
    FileDone,
    PictureCopied,
    ThumbnailMade,
    PageWritten,
    StaleCopy,
    LocationsPublished,
    PictureDamaged,
    PictureTooLarge
  };
  // One call, with copies of what its arguments pointed to.
  struct TTold {
    TWhat What = TWhat::Warning;
    TFileKind Kind = TFileKind::Picture;
    TFileAction Action = TFileAction::Keep;
    std::string Source;
    std::string Name;
    std::string Text;
    std::optional<TPictureMetadata> Kept;
    int First = 0;
    int Second = 0;
  };
  void KeepFile(TWhat what, const TAlbumFile& file, std::string text = {});
  void KeepText(TWhat what, std::string_view name, std::string text, int first = 0);
  void KeepCounts(TWhat what, int first, int second);
  static TAlbumFile FileOf(const TTold& told);

  std::vector<TTold> FTold;
};
