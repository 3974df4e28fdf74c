/*
 * Decides for each picture whether the album takes a web copy, a copy without its location or the
 * plain bytes, and builds the words and names that the record keeps for the results. The facts
 * come from the opened file or from what is already known, and both ways pass through the same two
 * steps. The web copy is settled first, because the cleaning decision depends on it.
 */
#include "album/WebExtras.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <exception>
#include <optional>

#include "album/AlbumPlan.h"
#include "album/AlbumTexts.h"
#include "album/IndexPage.h"
#include "album/KnownPictures.h"
#include "base/Exceptions.h"
#include "base/FileHandle.h"
#include "base/MessageTexts.h"

std::string ThumbnailMadeWord(const TWebOptions& options) { return ThumbnailMadeWord(options.ThumbnailSize); }
std::string ThumbnailMadeWord(int size) { return "thumb:" + std::to_string(size); }

// A size of 2048 and quality 85 give "web:2048:85", or "web:2048:85:all" with the metadata kept,
// so a change to one of these options changes the word.
std::string WebCopyMadeWord(const TWebOptions& options) {
  return "web:" + std::to_string(options.MaxSize) + ":" + std::to_string(options.Quality) +
         (options.KeepMetadata ? ":all" : "");
}

bool IsWebCopyMadeWord(std::string_view made) { return made.starts_with("web:"); }

TWebCopyOptions WebCopyOptions(const TWebOptions& options) {
  return {options.MaxSize > 0 ? options.MaxSize : MaxWebCopySize, options.Quality, options.KeepMetadata};
}

namespace {

// A picture goes in as a web copy when browsers do not show it, in an album
// for the web, or when it is a photo larger than the web copy size; `sizeOf`
// tells its size, none when its header does not read.
template <typename FSize>
void SurveyWebCopy(const FSize& sizeOf, const TWebOptions& options, TPictureSurvey& survey) {
  if (!TakesWebCopy(survey.Kind)) return;
  // Settled before the size is looked at: such a picture is converted however small it is, and
  // even when no size limit is set.
  if (!BrowsersShow(survey.Kind) && options.ConvertsForBrowsers()) {
    survey.WantsWebCopy = survey.BecomesJpeg = true;
    return;
  }
  if (options.MaxSize <= 0) return;
  const std::optional<TPictureSize> size = sizeOf();
  // With a limit of 2048, a 4000 x 3000 photo gets a web copy and one of 2048 x 1536 does not: a
  // side equal to the limit still fits.
  survey.WantsWebCopy = !size || std::max(size->Width, size->Height) > options.MaxSize;
  survey.BecomesJpeg = survey.WantsWebCopy && survey.Kind != TPictureKind::Jpeg;
}

// Read when the album is made for publishing. A picture whose metadata cannot
// be read goes in as it is: it has no metadata a reader would find either.
template <typename FMetadata>
void SurveyMetadata(const FMetadata& metadataOf, const TWebOptions& options, TPictureSurvey& survey) {
  if (!options.PublishesForWeb()) return;
  survey.Metadata = metadataOf();
  // Needs WantsWebCopy already decided: a picture that gets a web copy is not cleaned as well.
  survey.WantsCleaning = !options.KeepMetadata && !survey.WantsWebCopy && survey.Metadata.Location;
}

}  // namespace

TPictureMetadata PictureMetadataOf(int picture, TPictureKind kind) {
  // A HEIF picture's web copy carries its EXIF and, kept whole, its location.
  if (kind == TPictureKind::Heif || kind == TPictureKind::Avif)
    if (const auto embedded = EmbeddedFactsOf(picture)) return MetadataOfEmbedded(*embedded);
  try {
    return ReadPictureMetadata(ReadingAt(picture));
  } catch (const std::exception&) {
    return {};
  }
}

TPictureSurvey SurveyPicture(const std::string& path, const TWebOptions& options) {
  // O_NONBLOCK keeps the open from waiting on a named pipe without a writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. The type is checked on the open handle, so it
  // holds for the very file that is read.
  const TFileHandle picture(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (picture.Get() < 0 || fstat(picture.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  TPictureSurvey survey;
  try {
    survey.Kind = PictureKindOf(picture.Get());
  } catch (const std::exception&) {  // unreadable: its copy fails with the read error
    return {};
  }
  const int handle = picture.Get();
  const auto sizeOf = [&]() -> std::optional<TPictureSize> {
    try {
      return PictureSizeOf(handle, survey.Kind);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  const auto metadataOf = [&] { return PictureMetadataOf(handle, survey.Kind); };
  SurveyWebCopy(sizeOf, options, survey);
  SurveyMetadata(metadataOf, options, survey);
  return survey;
}

TPictureSurvey SurveyOf(const std::optional<TKnownPicture>& picture, const TWebOptions& options) {
  if (!picture) return {};
  TPictureSurvey survey;
  survey.Kind = picture->Kind;
  SurveyWebCopy([&] { return picture->Size; }, options, survey);
  SurveyMetadata([&] { return picture->Metadata; }, options, survey);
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

// The returned reader holds only the descriptor's number, so the caller must keep it open while
// the reader is in use. Short reads are continued, so fewer than count bytes come back only at the
// end of the file.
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

// Only the last extension goes: "a.b.heic" becomes "a.b.jpg". A dot at the very start does not
// count as one, so ".heic" becomes ".heic.jpg".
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

// Expects a name made by ThumbnailRecordName: the folder name and its slash are cut off by length
// alone.
std::string_view NameInThumbnailFolder(std::string_view recordName) {
  return recordName.substr(ThumbnailFolderName.size() + 1);
}
