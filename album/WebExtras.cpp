#include "album/WebExtras.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <exception>

#include "album/AlbumPlan.h"
#include "album/IndexPage.h"
#include "base/Exceptions.h"
#include "base/FileHandle.h"
#include "base/MessageTexts.h"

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
  if (options.MaxSize > 0 && survey.Kind == TPictureKind::Jpeg) try {
      const TPictureSize size = JpegPictureSize(picture.Get());
      survey.WantsWebCopy = std::max(size.Width, size.Height) > options.MaxSize;
    } catch (const std::exception&) {
      survey.WantsWebCopy = true;
    }
  if (options.PublishesForWeb()) {
    // A picture whose metadata cannot be read goes in as it is: it has no
    // metadata a reader would find either.
    try {
      survey.Metadata = ReadPictureMetadata(ReadingAt(picture.Get()));
    } catch (const std::exception&) {
      survey.Metadata = {};
    }
    survey.WantsCleaning = !options.KeepMetadata && !survey.WantsWebCopy && survey.Metadata.Location;
  }
  return survey;
}

TPictureMetadata KeptMetadata(const TPictureSurvey& survey, const TWebOptions& options) {
  TPictureMetadata kept = survey.Metadata;
  if (options.KeepMetadata) return kept;
  kept.Location = false;
  // A web copy is stood upright, and says so.
  if (survey.WantsWebCopy) kept.Orientation = false;
  return kept;
}

int PicturesWithLocation(const TAlbumPlan& plan) {
  return static_cast<int>(std::count_if(plan.Pictures.begin(), plan.Pictures.end(), [](const TPlannedFile& picture) {
    return picture.Action != TFileAction::Repeat && picture.Kept.Location;
  }));
}

TReadAt ReadingAt(int handle) {
  return [handle](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) -> std::size_t {
    std::size_t got = 0;
    while (got < count) {
      const ssize_t here = pread(handle, buffer + got, count - got, static_cast<off_t>(offset + got));
      if (here < 0 && errno == EINTR) continue;
      if (here < 0) throw EReadError(std::string(MessageTexts::SReadError), errno);
      if (here == 0) break;
      got += static_cast<std::size_t>(here);
    }
    return got;
  };
}

std::string ThumbnailRecordName(std::string_view pictureName) {
  return std::string(ThumbnailFolderName) + "/" + ThumbnailFileName(pictureName);
}

std::string_view NameInThumbnailFolder(std::string_view recordName) {
  return recordName.substr(ThumbnailFolderName.size() + 1);
}
