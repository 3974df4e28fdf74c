#pragma once
// What velumbra-album adds to an album for the web when asked (TWebOptions):
// a thumbnail of every picture for the index page, and web copies of large
// JPEG photos in place of byte copies. The thumbnailer (imaging/) makes them;
// this tells which picture gets what, and the words the record keeps for each
// file so that a later run can tell whether it is still what its options ask
// for.
#include <string>
#include <string_view>

#include "album/AlbumValues.h"
#include "imaging/Thumbnailer.h"

// "thumb:<size>": a thumbnail fitting in size x size.
std::string ThumbnailMadeWord(const TWebOptions& options);
std::string ThumbnailMadeWord(int size);
// "web:<max size>:<quality>", with ":all" when every segment was kept.
std::string WebCopyMadeWord(const TWebOptions& options);
bool IsWebCopyMadeWord(std::string_view made);

// What the first bytes and the header of a picture say, for the plan.
struct TPictureSurvey {
  TPictureKind Kind = TPictureKind::Other;
  // A JPEG larger on its long side than the options' web copy size, or one
  // whose header cannot be read (its web copy then fails, naming it).
  bool WantsWebCopy = false;
};

// Opens the picture (a regular file only, never waiting) and reads what the
// options need. A picture that cannot be opened counts as Other: copying it
// fails with the open error when its turn comes.
TPictureSurvey SurveyPicture(const std::string& path, const TWebOptions& options);

// The path of a file in the album's thumbnail folder, as the record and the
// messages name it ("thumbs/a.jpg.jpg"), and the name inside the folder.
std::string ThumbnailRecordName(std::string_view pictureName);
std::string_view NameInThumbnailFolder(std::string_view recordName);
