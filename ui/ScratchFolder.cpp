#include "ui/ScratchFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include "base/Exceptions.h"
#include "base/FileHandles.h"
#include "base/InstallLayout.h"
#include "base/MessageTexts.h"
#include "base/Paths.h"
#include "ui/ScratchCopies.h"

namespace {

// An absolute path from the environment, or an empty text.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == PathDelim ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = AbsoluteVariable("HOME");
  if (home.empty())
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir) home = entry->pw_dir;
  return home;
}

bool UserMayWrite(const std::string& folder) {
  return !folder.empty() && faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

[[noreturn]] void CannotCreate(const std::string& file, int error) {
  throw EFCreateError(Format(MessageTexts::SFCreateErrorEx, {file, SysErrorMessage(error)}));
}

// Makes every missing folder of the path, each with mode 0700; returns 0 or
// the error that stopped it.
int MakeFolders(const std::string& path) {
  for (std::size_t end = path.find(PathDelim, 1);; end = path.find(PathDelim, end + 1)) {
    const std::string prefix = path.substr(0, end);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (end == std::string::npos || end + 1 >= path.size()) return 0;
  }
}

// The store itself must be a real folder of this user's: never follow a link
// or use a folder someone else made at its name.
void CheckStore(const std::string& store, const std::string& file) {
  struct stat info {};
  if (lstat(store.c_str(), &info) != 0) CannotCreate(file, errno);
  if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) CannotCreate(file, ENOTDIR);
  if (info.st_uid != geteuid()) CannotCreate(file, EPERM);
}

}  // namespace

std::string UserScratchFolder() {
  std::string cache = AbsoluteVariable("XDG_CACHE_HOME");
  if (cache.empty()) {
    const std::string home = HomeFolder();
    if (home.empty()) return std::string();
    cache = IncludeTrailingPathDelimiter(home) + ".cache";
  }
  return IncludeTrailingPathDelimiter(cache) + "velumbra" + PathDelim;
}

std::string ScratchFolder(const std::string& programFolder, const std::string& scratchName) {
  if (!IsInstalledProgramFolder(programFolder) && UserMayWrite(programFolder)) return programFolder;
  const std::string store = UserScratchFolder();
  if (store.empty()) CannotCreate(IncludeTrailingPathDelimiter(programFolder) + scratchName, ENOENT);
  const std::string file = store + scratchName;
  const std::string storeFolder = store.substr(0, store.size() - 1);
  const bool existed = access(storeFolder.c_str(), F_OK) == 0;
  if (const int error = MakeFolders(storeFolder)) CannotCreate(file, error);
  CheckStore(storeFolder, file);
  if (!existed) {
    // A store made here has exactly mode 0700, whatever the umask, and goes
    // again with the scratch copies.
    if (chmod(storeFolder.c_str(), 0700) != 0) CannotCreate(file, errno);
    NoteScratchStore(storeFolder);
  }
  return store;
}
