#include "album/WebExtras.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>

#include "album/IndexPage.h"
#include "base/FileHandle.h"

std::string ThumbnailMadeWord(const TWebOptions& options) { return ThumbnailMadeWord(options.ThumbnailSize); }
std::string ThumbnailMadeWord(int size) { return "thumb:" + std::to_string(size); }

std::string WebCopyMadeWord(const TWebOptions& options) {
  return "web:" + std::to_string(options.MaxSize) + ":" + std::to_string(options.Quality) +
         (options.KeepMetadata ? ":all" : "");
}

bool IsWebCopyMadeWord(std::string_view made) { return made.starts_with("web:"); }

TPictureSurvey SurveyPicture(const std::string& path, const TWebOptions& options) {
  const TFileHandle picture(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (picture.Get() < 0 || fstat(picture.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  TPictureSurvey survey;
  try {
    survey.Kind = PictureKindOf(picture.Get());
  } catch (const std::exception&) {  // unreadable: its copy fails with the read error
    return {};
  }
  if (options.MaxSize <= 0 || survey.Kind != TPictureKind::Jpeg) return survey;
  try {
    const TPictureSize size = JpegPictureSize(picture.Get());
    survey.WantsWebCopy = std::max(size.Width, size.Height) > options.MaxSize;
  } catch (const std::exception&) {
    survey.WantsWebCopy = true;
  }
  return survey;
}

std::string ThumbnailRecordName(std::string_view pictureName) {
  return std::string(ThumbnailFolderName) + "/" + ThumbnailFileName(pictureName);
}

std::string_view NameInThumbnailFolder(std::string_view recordName) {
  return recordName.substr(ThumbnailFolderName.size() + 1);
}
