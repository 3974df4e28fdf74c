#pragma once
// What velumbra-album tells of a run: with --verbose or --dry-run one line per
// file on standard output as it is done ("create a.jpg from /p/a.jpg",
// "keep b.jpg from /p/b.jpg (unchanged since it was copied)", "replace
// page0.html"); the progress line on a terminal; warnings and pictures that
// passed over a file not the album's on standard error, the damaged pictures
// also listed at the end; and, for a failure,
// which file it was doing and the system's reason ("copying /p/big.jpg to
// out/big.jpg: Stream write error: No space left on device").
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "album/AlbumAssembly.h"
#include "cli/ProgressLine.h"

class TRunReport : public TAlbumProgress {
public:
  TRunReport(std::string folder, bool listFiles, std::unique_ptr<TProgressLine> progressLine);

  void Warning(const std::string& message) override;
  void NameTaken(const TAlbumFile& picture, std::string_view taken) override;
  void FileStarted(const TAlbumFile& file) override;
  void FileDone(const TAlbumFile& file) override;
  void PictureCopied(int copied, int total) override;
  void ThumbnailMade(int made, int total) override;
  void PageWritten(int written, int total) override;
  void StaleCopy(std::string_view name) override;
  void PictureDamaged(std::string_view picture, const std::string& problem, bool decoded) override;
  void PictureTooLarge(std::string_view picture, const std::string& problem) override;
  void LocationsPublished(int pictures) override;

  // The message of a failure, with the file it happened to when there was one
  // and the system's reason when there is one.
  std::string Failure(const std::string& message, int systemError = 0) const;
  // The summary, and the damaged pictures listed again.
  void Finish();
  void Abandon();

private:
  std::string InFolder(std::string_view name) const;
  struct TToldPicture;
  TToldPicture* Told(std::string_view picture);
  // The pictures told of as too large, or as damaged, again under the heading.
  void ListPictures(std::string_view heading, std::string_view headingOfOne, bool tooLarge) const;

  std::string FFolder;
  bool FListFiles;
  std::unique_ptr<TProgressLine> FProgressLine;
  // The file under way, kept as it was told, and put into words only for a
  // failure: a run tells every file of a large album.
  struct TFileUnderWay {
    bool Any = false;  // false between files
    TFileKind Kind = TFileKind::Page;
    TFileAction Action = TFileAction::Create;
    std::string Source, Name;
  } FDoing;
  int FLocations = -1;  // of an album made for the web: its pictures with a location
  struct TToldPicture {
    std::string Path;
    bool TooLarge = false;  // to decode in memory; damaged otherwise
  };
  std::vector<TToldPicture> FTold;  // the pictures told of, each once, in the order told
};

// The message followed by ": " and the system's reason for the error number,
// unless the number is 0 or the message ends in that reason already.
std::string WithSystemReason(const std::string& message, int systemError);

// The line listing one file: its action, name, source and reason.
std::string FileLine(const TAlbumFile& file);
