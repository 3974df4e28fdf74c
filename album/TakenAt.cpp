/*
 * Gives a picture's time in whole seconds, EXIF first and modification time second; the album
 * lookup opens a picture only when the record does not know its stamp.
 */
#include "album/TakenAt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "album/AlbumRecord.h"
#include "album/KnownPictures.h"
#include "base/FolderHandle.h"
#include "imaging/PictureFacts.h"

namespace {

// Takes over the handle and closes it; a negative one, from a failed open, gives nullopt.
std::optional<std::int64_t> TakenAtOfOpen(int file) {
  if (file < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::int64_t> taken;
  if (fstat(file, &info) == 0 && S_ISREG(info.st_mode)) {
    taken = TakenSeconds(ReadPictureFacts(file));
    if (!taken) taken = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  }
  close(file);
  return taken;
}

// O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the S_ISREG test then turns
// it away.
constexpr int ReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

}  // namespace

std::optional<std::int64_t> PictureTakenAt(const std::string& path) {
  return TakenAtOfOpen(open(path.c_str(), ReadFlags));
}

std::optional<std::int64_t> PictureTakenAt(int folderHandle, const std::string& name) {
  return TakenAtOfOpen(openat(folderHandle, name.c_str(), ReadFlags | O_NOFOLLOW));
}

std::int64_t TakenAtOf(const TKnownPicture& picture) {
  if (const auto taken = TakenSeconds(picture.Facts)) return *taken;
  // Seconds rounded down, as the system gives them.
  const std::int64_t modified = picture.Stamp.Modified;
  // Division rounds toward zero: -1'500'000'000 gives -1 with a negative remainder, so 1 is taken
  // off to reach -2.
  return modified / 1'000'000'000 - (modified % 1'000'000'000 < 0 ? 1 : 0);
}

std::function<std::optional<std::int64_t>(const std::string& path)> TakenAtKnownIn(const std::string& albumFolder) {
  // Shared, so that copies of the returned function use one record.
  const auto record = std::make_shared<TAlbumRecord>(TFolderHandle(albumFolder), true);
  return [record](const std::string& path) -> std::optional<std::int64_t> {
    struct stat info {};
    if (const TKnownPictures* known = record->Pictures();
        known != nullptr && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
      if (const auto picture = known->Find(TFileStamp::Of(info))) return TakenAtOf(*picture);
    return PictureTakenAt(path);
  };
}
