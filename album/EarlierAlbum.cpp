/*
 * Finds the pages and index of an earlier album by scanning its folder once, in the constructor.
 * Names are sifted first, then the matching files are opened, checked and parsed, and only what a
 * parser accepts enters the sets. Later lookups use those sets and the stored file identities
 * without touching the disk.
 */
#include "album/EarlierAlbum.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

#include "album/IndexPage.h"
#include "album/PageFormat.h"
#include "album/PageReader.h"

namespace {

// A page holds the title twice and the author once, escaped; far below this
// unless its texts run to megabytes.
constexpr off_t LargestPage = off_t{64} << 20;

class TDirectoryStream {
public:
  // Opening "." gives the stream a descriptor and read position of its own, so closedir leaves the
  // folder's handle open. fdopendir takes over the descriptor only when it succeeds; otherwise it
  // is closed here.
  explicit TDirectoryStream(const TFolderHandle& folder) {
    const int fd = openat(folder.Handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && (FStream = fdopendir(fd)) == nullptr) close(fd);
  }
  ~TDirectoryStream() {
    if (FStream != nullptr) closedir(FStream);
  }
  TDirectoryStream(const TDirectoryStream&) = delete;
  TDirectoryStream& operator=(const TDirectoryStream&) = delete;

  // A folder that could not be opened reads as an empty one. The entry is valid only until the
  // next call.
  const dirent* Next() { return FStream != nullptr ? readdir(FStream) : nullptr; }

private:
  DIR* FStream = nullptr;
};

// Reads exactly size bytes: a file that has shrunk meanwhile fails, and bytes added after the size
// was taken are ignored.
bool ReadSmallFile(int fd, off_t size, std::string& text) {
  text.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t got = read(fd, text.data() + done, text.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Only regular files are opened: opening a device can have effects of its own.
bool MayBeRegular(const TFolderHandle& folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  // Some file systems do not report a type; only then is the entry's status asked for.
  if (entry.d_type != DT_UNKNOWN) return false;
  struct stat info {};
  return folder.Entry(entry.d_name, info) && S_ISREG(info.st_mode);
}

// The text of a regular file of the running user's at the name, as large as
// a page may be.
bool ReadUsersPage(const TFolderHandle& folder, const std::string& name, struct stat& info, std::string& text) {
  // The entry may have changed since it was listed: O_NOFOLLOW refuses a link now at the name, and
  // O_NONBLOCK keeps a FIFO from blocking the open.
  const int fd = openat(folder.Handle(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // The checks are made on the open file, not the name, and the size is tested before
  // ReadSmallFile allocates that much.
  const bool read = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
                    info.st_size <= LargestPage && ReadSmallFile(fd, info.st_size, text);
  close(fd);
  return read;
}

}  // namespace

int PageNumberOf(const std::string& name) {
  constexpr std::string_view Prefix = "page", Suffix = ".html";
  const std::string_view view(name);
  if (!view.starts_with(Prefix) || !view.ends_with(Suffix) || view.size() <= Prefix.size() + Suffix.size()) return -1;
  const std::string_view digits = view.substr(Prefix.size(), view.size() - Prefix.size() - Suffix.size());
  // Gives each number one spelling: "page0.html" is 0, but "page07.html" is refused.
  if (digits.size() > 1 && digits.front() == '0') return -1;
  int number = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole middle part must be the number: "page1x.html" stops early and a number too large for
  // int sets error, so both give -1.
  return error == std::errc() && end == digits.data() + digits.size() ? number : -1;
}

TEarlierAlbum::TEarlierAlbum(const TFolderHandle& folder) {
  // The sets then stay empty, and every lookup answers no.
  if (!folder.Opened()) return;
  TDirectoryStream entries(folder);
  while (const dirent* entry = entries.Next()) {
    const std::string name = entry->d_name;
    const int number = PageNumberOf(name);
    if (number >= 0 && MayBeRegular(folder, *entry)) ReadPage(folder, name, number);
    if (name == IndexFileName && MayBeRegular(folder, *entry)) ReadIndex(folder);
  }
}

void TEarlierAlbum::ReadPage(const TFolderHandle& folder, const std::string& name, int number) {
  struct stat info {};
  std::string text;
  if (!ReadUsersPage(folder, name, info, text)) return;
  auto picture = PictureNameOfPage(text);
  if (!picture) picture = PictureNameOfModernPage(text);
  if (!picture) return;
  FPictures.insert(std::move(*picture));
  // The identity is that of the file just read, so HasPage does not match another file put at the
  // name later.
  FPages.emplace(number, TFileIdentity::Of(info));
}

void TEarlierAlbum::ReadIndex(const TFolderHandle& folder) {
  struct stat info {};
  std::string text;
  if (!ReadUsersPage(folder, std::string(IndexFileName), info, text)) return;
  auto thumbnails = ThumbnailsOfIndex(text);
  if (!thumbnails) return;
  // Set only once the text is accepted, even if the index shows no thumbnails.
  FIndex = TFileIdentity::Of(info);
  for (std::string& thumbnail : *thumbnails) FThumbnails.insert(std::move(thumbnail));
}
