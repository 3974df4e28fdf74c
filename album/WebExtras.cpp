#include "album/WebExtras.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>

#include "album/AlbumTexts.h"
#include "album/IndexPage.h"
#include "base/FileHandle.h"

std::string ThumbnailMadeWord(const TWebOptions& options) { return "thumb:" + std::to_string(options.ThumbnailSize); }

std::string WebCopyMadeWord(const TWebOptions& options) {
  return "web:" + std::to_string(options.MaxSize) + ":" + std::to_string(options.Quality) +
         (options.KeepMetadata ? ":all" : "");
}

bool IsWebCopyMadeWord(std::string_view made) { return made.starts_with("web:"); }

TWebCopyOptions WebCopyOptions(const TWebOptions& options) {
  return {options.MaxSize > 0 ? options.MaxSize : MaxWebCopySize, options.Quality, options.KeepMetadata};
}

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
  if (!TakesWebCopy(survey.Kind)) return survey;
  if (!BrowsersShow(survey.Kind) && options.ConvertsForBrowsers()) {
    survey.WantsWebCopy = survey.BecomesJpeg = true;
    return survey;
  }
  if (options.MaxSize <= 0) return survey;
  try {
    const TPictureSize size = PictureSizeOf(picture.Get(), survey.Kind);
    survey.WantsWebCopy = std::max(size.Width, size.Height) > options.MaxSize;
  } catch (const std::exception&) {
    survey.WantsWebCopy = true;
  }
  survey.BecomesJpeg = survey.WantsWebCopy && survey.Kind != TPictureKind::Jpeg;
  return survey;
}

std::string WebCopyName(std::string_view pictureName) {
  const std::size_t dot = pictureName.rfind('.');
  const std::string_view stem = dot == std::string_view::npos || dot == 0 ? pictureName : pictureName.substr(0, dot);
  return std::string(stem) + ".jpg";
}

std::string SurveyWarning(const std::string& path, const TPictureSurvey& survey, const TWebOptions& options) {
  if (survey.Kind == TPictureKind::Other) return Format(MessageTexts::SNotAPicture, {path});
  if (options.Index && !survey.WantsWebCopy && !BrowsersShow(survey.Kind))
    return Format(MessageTexts::SOnlySafariShows, {path});
  return {};
}

std::string ThumbnailRecordName(std::string_view pictureName) {
  return std::string(ThumbnailFolderName) + "/" + ThumbnailFileName(pictureName);
}

std::string_view NameInThumbnailFolder(std::string_view recordName) {
  return recordName.substr(ThumbnailFolderName.size() + 1);
}
