#pragma once
// What a run tells of itself as it goes (AlbumAssembly.h): each file of the
// album, in the order of the run, and what the user should know besides.
#include <string>
#include <string_view>

#include "album/FileAction.h"
#include "imaging/MetadataCleaner.h"

// Folder is the thumbnail folder; WebCopy a picture that goes in as one;
// CleanCopy a picture that goes in without its location (WebExtras.h).
enum class TFileKind { Arrow, Picture, WebCopy, Thumbnail, Folder, Page, Index, CleanCopy };

// One file of the run as it is reported.
struct TAlbumFile {
  TFileKind Kind;
  std::string_view Source;  // the arrow's or picture's path; empty for a page
  std::string_view Name;    // its name in the album folder
  TFileAction Action;
  // Of a picture the album publishes for the web: the metadata its copy keeps.
  const TPictureMetadata* Kept = nullptr;
};

// Told of the run as it goes; the command line shows it, the wizard passes none.
class TAlbumProgress {
public:
  virtual ~TAlbumProgress() = default;
  // Something the user should know that does not stop the run.
  virtual void Warning(const std::string& /*message*/) {}
  // Before anything is written: a picture (its copy or web copy, under the
  // name it goes in as) passes over a name because a file that is not the
  // album's stands there.
  virtual void NameTaken(const TAlbumFile& /*picture*/, std::string_view /*taken*/) {}
  // Before and after each file, in the order of the run. A failure raised
  // between the two belongs to that file.
  virtual void FileStarted(const TAlbumFile& /*file*/) {}
  virtual void FileDone(const TAlbumFile& /*file*/) {}
  virtual void PictureCopied(int /*copied*/, int /*total*/) {}
  virtual void ThumbnailMade(int /*made*/, int /*total*/) {}
  virtual void PageWritten(int /*written*/, int /*total*/) {}
  // With TAlbumRun::Clean: a copy of the earlier album's that no page of the
  // new album shows. It stays; only the user can tell whether it goes.
  virtual void StaleCopy(std::string_view /*name*/) {}
  // Before anything is written, when the album is made for the web: how many
  // of the published pictures carry a location (none unless every segment is kept).
  virtual void LocationsPublished(int /*pictures*/) {}
  // Without TAlbumRun::Strict: a picture that is damaged, when its thumbnail
  // or web copy is made. `decoded`: they show what could be read; otherwise
  // the picture goes in as it is, without a thumbnail.
  virtual void PictureDamaged(std::string_view /*picture*/, const std::string& /*problem*/, bool /*decoded*/) {}
  // Without TAlbumRun::Strict: a picture too large to decode in memory, which
  // is not damaged; it goes in as it is, without a thumbnail. Told once the
  // thumbnail fails, perhaps after its web copy told it as PictureDamaged.
  virtual void PictureTooLarge(std::string_view picture, const std::string& problem) {
    PictureDamaged(picture, problem, false);
  }
};
