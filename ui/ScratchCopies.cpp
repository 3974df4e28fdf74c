#include "ui/ScratchCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "base/Paths.h"

namespace {

// One noted entry: its name in an open folder and the identity it had when it
// was written. A file's inode number may be given again to a file made after
// it was removed, so a file's change time, which the new file gets anew and
// which nothing of this program touches after the note, belongs to its
// identity. A folder's changes with every entry made in it; an empty folder
// is all a folder's removal can take.
// The signal handler reads the notes, so a note is switched off while it
// changes.
struct TNote {
  int Folder = -1;
  std::array<char, 256> Name{};
  dev_t Device = 0;
  ino_t Inode = 0;
  timespec Changed{};
  volatile std::sig_atomic_t Live = 0;
};

// "temp.jpg", "temp.bmp" and "temp.GIF" are three names, and each is noted
// in one folder at a time.
constexpr std::size_t NoteCount = 4;
TNote Copies[NoteCount];
TNote Store;

bool StillTheSame(const TNote& note, mode_t kind) {
  struct stat info {};
  return fstatat(note.Folder, note.Name.data(), &info, AT_SYMLINK_NOFOLLOW) == 0 && (info.st_mode & S_IFMT) == kind &&
         info.st_dev == note.Device && info.st_ino == note.Inode &&
         (kind == S_IFDIR ||
          (info.st_ctim.tv_sec == note.Changed.tv_sec && info.st_ctim.tv_nsec == note.Changed.tv_nsec));
}

void RemoveNoted(TNote& note, mode_t kind) {
  if (!note.Live) return;
  note.Live = 0;
  if (StillTheSame(note, kind)) unlinkat(note.Folder, note.Name.data(), kind == S_IFDIR ? AT_REMOVEDIR : 0);
}

void Forget(TNote& note) {
  note.Live = 0;
  if (note.Folder >= 0) close(note.Folder);
  note.Folder = -1;
}

bool SameFolder(int a, int b) {
  struct stat first {
  }, second{};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Fills the note with the entry now at folder + name; false when there is
// none to note (the folder or the entry cannot be looked at, or the name is
// too long).
bool Take(TNote& note, int folder, const std::string& name, mode_t kind) {
  struct stat info {};
  if (name.size() >= note.Name.size() || fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      (info.st_mode & S_IFMT) != kind)
    return false;
  note.Folder = folder;
  std::memcpy(note.Name.data(), name.c_str(), name.size() + 1);
  note.Device = info.st_dev;
  note.Inode = info.st_ino;
  note.Changed = info.st_ctim;
  note.Live = 1;
  return true;
}

int OpenFolder(const std::string& path) { return open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }

TNote* NoteOfName(const std::string& name) {
  for (TNote& note : Copies)
    if (note.Folder >= 0 && name == note.Name.data()) return &note;
  for (TNote& note : Copies)
    if (note.Folder < 0) return &note;
  return nullptr;
}

void OnEndSignal(int signal) {
  const int savedErrno = errno;
  RemoveScratchCopies();
  errno = savedErrno;
  // The handler was reset on entry (SA_RESETHAND): the signal, raised again,
  // ends the program as it would have without the handler once this returns.
  raise(signal);
}

void RemoveScratchCopiesAtExit() { RemoveScratchCopies(); }

}  // namespace

void NoteScratchCopy(const std::string& folder, const std::string& name) {
  TNote* note = NoteOfName(name);
  if (!note) return;
  const int opened = OpenFolder(folder);
  if (opened < 0) return;
  if (note->Folder >= 0 && !SameFolder(note->Folder, opened)) RemoveNoted(*note, S_IFREG);
  Forget(*note);
  if (!Take(*note, opened, name, S_IFREG)) close(opened);
}

void NoteScratchStore(const std::string& folder) {
  Forget(Store);
  const int parent = OpenFolder(ExtractFilePath(folder));
  if (parent >= 0 && !Take(Store, parent, ExtractFileName(folder), S_IFDIR)) close(parent);
}

void RemoveScratchCopies() {
  for (TNote& note : Copies) RemoveNoted(note, S_IFREG);
  RemoveNoted(Store, S_IFDIR);
}

void RemoveScratchCopiesAtEnd() {
  std::atexit(RemoveScratchCopiesAtExit);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = OnEndSignal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESETHAND;
    sigaction(signal, &handler, nullptr);
  }
}
