/*
 * Reads a list in chunks of up to 64 KB and cuts it into paths as the bytes come in.
 * ReadPictureList owns the descriptor and the loop; TListSplitter carries the unfinished entry
 * from one chunk to the next. Each run has to end in Finish, which delivers the last entry, or
 * Abandon, which takes back what was appended.
 */
#include "cli/PictureList.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Exceptions.h"
#include "base/FileHandles.h"
#include "base/MessageTexts.h"
#include "base/Paths.h"

namespace {

int OpenList(const std::string& list) {
  if (list == "-") return STDIN_FILENO;
  const int fd = FileOpenShared(list);
  if (fd >= 0) return fd;
  const int error = errno;  // before expanding the name, which may make calls of its own
  throw EFOpenError(Format(MessageTexts::SFOpenErrorEx, {ExpandFileName(list), SysErrorMessage(error)}), error);
}

// Splits the bytes as they arrive, so a list of a hundred thousand paths is
// never held twice.
class TListSplitter {
public:
  // Remembers how many paths were there before, so that Abandon removes this list's paths and
  // keeps the earlier ones.
  TListSplitter(TListSeparator separator, TPicturePaths& pictures)
      : FSeparator(separator), FPictures(pictures), FFirst(pictures.size()) {}

  bool Take(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const char c = bytes[i];
      if (FSeparator == TListSeparator::Nul) {
        if (c == '\0')
          EndEntry();
        else
          FEntry += c;
        continue;
      }
      if (c == '\0') return false;
      // In "a\r\nb" the CR ends "a" and the LF after it is dropped. The flag outlives the call, so
      // a pair split between two chunks still counts as one break.
      if (c == '\r' || (c == '\n' && !FAfterCR))
        EndEntry();
      else if (c != '\n')
        FEntry += c;
      FAfterCR = c == '\r';
    }
    return true;
  }

  // Needed for a last path without a separator after it; otherwise the entry is empty and nothing
  // is added.
  void Finish() { EndEntry(); }
  void Abandon() { FPictures.TruncateTo(FFirst); }

private:
  // The path is copied into the list's text; the entry's buffer serves the next.
  void EndEntry() {
    if (!FEntry.empty()) FPictures.push_back(FEntry);
    FEntry.clear();
  }

  TListSeparator FSeparator;
  TPicturePaths& FPictures;
  std::size_t FFirst;
  std::string FEntry;
  bool FAfterCR = false;
};

}  // namespace

bool ReadPictureList(const std::string& list, TListSeparator separator, TPicturePaths& pictures) {
  const int fd = OpenList(list);
  TListSplitter splitter(separator, pictures);
  char chunk[65536];
  bool usable = true;
  for (;;) {
    const ssize_t done = read(fd, chunk, sizeof chunk);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      // Saved first, because close may change errno.
      const int error = errno;
      if (fd != STDIN_FILENO) close(fd);
      splitter.Abandon();
      throw EReadError(std::string(MessageTexts::SReadError), error);
    }
    // At the end of input Take is not called, so usable stays true.
    if (done == 0 || !(usable = splitter.Take(chunk, static_cast<std::size_t>(done)))) break;
  }
  if (fd != STDIN_FILENO) close(fd);
  if (!usable) {
    splitter.Abandon();
    return false;
  }
  splitter.Finish();
  return true;
}
