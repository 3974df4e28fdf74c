/*
 * Puts together what a page tells of its picture from two sources: the picture's own facts, read
 * here or handed in, and the text file beside it. Both ways go through ModernFactsOf, which first
 * settles the shown size and then lets the sidecar replace the caption and supply the description.
 * Files that do not open leave their part empty.
 */
#include "album/ModernFacts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/FileHandle.h"
#include "imaging/BoxReducer.h"

namespace {

// A sidecar is a few lines; more is not a caption.
constexpr std::size_t SidecarLimit = 64 * 1024;

// Opens a regular file for reading without waiting on a FIFO or a device.
int OpenRegular(const std::string& path) {
  // The type is tested on the open descriptor, so the file tested is the one read.
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat info {};
  if (file >= 0 && (fstat(file, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(file);
    return -1;
  }
  return file;
}

std::string ReadSidecar(const std::string& path, bool* found) {
  const TFileHandle file(OpenRegular(path));
  // An open that fails for want of permission still counts as found, so the caller does not note
  // the sidecar as absent.
  if (found != nullptr) *found = file.Get() >= 0 || errno != ENOENT;
  if (file.Get() < 0) return {};
  std::string text(SidecarLimit, '\0');
  // Text past the limit is cut off; a failed read gives an empty text.
  const ssize_t got = pread(file.Get(), text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  // Left in, the UTF-8 byte order mark would become part of the caption.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::erase(text, '\r');  // written on Windows
  return text;
}

std::string TrimmedLines(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void ApplySidecar(const std::string& text, TModernFacts& facts) {
  const auto end = text.find('\n');
  // Without a line break `end` is npos and the whole text is the caption. A blank first line keeps
  // the picture's own caption, while the lines after it still make the description.
  std::string caption = TrimmedLines(text.substr(0, end));
  if (!caption.empty()) facts.Picture.Caption = std::move(caption);
  if (end != std::string::npos) facts.Description = TrimmedLines(text.substr(end + 1));
}

}  // namespace

std::string SidecarPath(const std::string& picturePath) {
  const auto slash = picturePath.rfind('/');
  const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
  const auto dot = picturePath.rfind('.');
  // The dot must come after the name's first character: in "a.b/IMG" it belongs to the folder, and
  // ".hidden" has no extension.
  const bool hasExtension = dot != std::string::npos && dot > nameStart;
  std::string sidecar = (hasExtension ? picturePath.substr(0, dot) : picturePath) + ".txt";
  return sidecar == picturePath ? std::string() : sidecar;
}

TModernFacts ReadModernFacts(const std::string& picturePath, bool webCopy, int maxSize) {
  TPictureFacts picture;
  {
    const TFileHandle file(OpenRegular(picturePath));
    if (file.Get() >= 0) picture = ReadPictureFacts(file.Get());
  }
  return ModernFactsOf(std::move(picture), picturePath, webCopy, maxSize);
}

TModernFacts ModernFactsWithoutSidecar(TPictureFacts picture, bool webCopy, int maxSize) {
  TModernFacts facts{std::move(picture), {}};
  TPictureFacts& shown = facts.Picture;
  // A width of 0 means the size is not known, and a maxSize of 0 sets no limit; either way the
  // size stays as it is.
  if (webCopy && maxSize > 0 && shown.Width > 0) {
    const TPictureSize fitted = FitInBox(shown.Width, shown.Height, maxSize, maxSize);
    shown.Width = fitted.Width;
    shown.Height = fitted.Height;
  }
  return facts;
}

TModernFacts ModernFactsOf(TPictureFacts picture, const std::string& picturePath, bool webCopy, int maxSize,
                           bool* sidecarFound) {
  TModernFacts facts = ModernFactsWithoutSidecar(std::move(picture), webCopy, maxSize);
  if (sidecarFound != nullptr) *sidecarFound = false;
  if (const std::string sidecar = SidecarPath(picturePath); !sidecar.empty())
    ApplySidecar(ReadSidecar(sidecar, sidecarFound), facts);
  return facts;
}
