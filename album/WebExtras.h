#pragma once
// What velumbra-album adds to an album for the web when asked (TWebOptions):
// a thumbnail of every picture for the index page, web copies of large JPEG
// photos in place of byte copies, and, for an album made for publishing,
// copies without the location of the JPEG, PNG and WebP pictures that carry
// one (MetadataCleaner.h) unless every segment is kept. The thumbnailer (imaging/) makes them;
// this tells which picture gets what, and the words the record keeps for each
// file so that a later run can tell whether it is still what its options ask
// for.
#include <optional>
#include <string>
#include <string_view>

#include "album/AlbumValues.h"
#include "imaging/MetadataCleaner.h"
#include "imaging/Thumbnailer.h"

// "thumb:<size>": a thumbnail fitting in size x size.
std::string ThumbnailMadeWord(const TWebOptions& options);
std::string ThumbnailMadeWord(int size);
// "web:<max size>:<quality>", with ":all" when every segment was kept.
std::string WebCopyMadeWord(const TWebOptions& options);
bool IsWebCopyMadeWord(std::string_view made);
// "clean:gps": a picture's bytes without its location; the word names what
// went, so that a later rule with more to leave out remakes the copies.
inline constexpr std::string_view MadeByCleaning = "clean:gps";
// The thumbnailer's options of a web copy: without --max-size (a picture that
// browsers do not show, in an album for the web) at the picture's own size.
TWebCopyOptions WebCopyOptions(const TWebOptions& options);

// What the first bytes and the header of a picture say, for the plan.
struct TPictureSurvey {
  TPictureKind Kind = TPictureKind::Other;
  // A photo (JPEG, AVIF, WebP) larger on its long side than the options' web
  // copy size, or one whose header cannot be read (its web copy then fails,
  // naming it); and, in an album published for the web, every picture that
  // browsers do not show (HEIC, TIFF).
  bool WantsWebCopy = false;
  // Read when the album is made for publishing: a picture with a location
  // that would be a byte copy goes in without it.
  TPictureMetadata Metadata{};
  bool WantsCleaning = false;
  // The web copy is a JPEG of a picture of another kind: it goes in under
  // its name with .jpg (WebCopyName).
  bool BecomesJpeg = false;
};

// What the published copy of a picture keeps of its metadata.
TPictureMetadata KeptMetadata(const TPictureSurvey& survey, const TWebOptions& options);

// Opens the picture (a regular file only, never waiting) and reads what the
// options need. A picture that cannot be opened counts as Other: copying it
// fails with the open error when its turn comes.
TPictureSurvey SurveyPicture(const std::string& path, const TWebOptions& options);
// The same from what the album knows of the picture (KnownPictures.h); one
// it knows nothing of counts as Other.
struct TKnownPicture;
TPictureSurvey SurveyOf(const std::optional<TKnownPicture>& picture, const TWebOptions& options);

// What an open picture's metadata holds, for the survey; nothing when it
// cannot be read.
TPictureMetadata PictureMetadataOf(int picture, TPictureKind kind);

struct TAlbumPlan;
// Of an album made for publishing: how many pictures it publishes with a location.
int PicturesWithLocation(const TAlbumPlan& plan);

// Reads a picture file by position, as the metadata cleaner reads; a failed
// read raises EReadError with the system's reason.
TReadAt ReadingAt(int handle);
// The name of a picture's web copy made from another kind than JPEG:
// "IMG_1.jpg" for "IMG_1.HEIC", "scan.jpg" for "scan".
std::string WebCopyName(std::string_view pictureName);

// What the user should know of a picture in an album with web options: a
// file that is no picture by its first bytes, or, in a classic album that is
// not published for the web, one that only Safari shows. Empty otherwise.
std::string SurveyWarning(const std::string& path, const TPictureSurvey& survey, const TWebOptions& options);

// The path of a file in the album's thumbnail folder, as the record and the
// messages name it ("thumbs/a.jpg.jpg"), and the name inside the folder.
std::string ThumbnailRecordName(std::string_view pictureName);
std::string_view NameInThumbnailFolder(std::string_view recordName);
