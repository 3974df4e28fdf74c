/*
 * Tells an installation by the text of the program folder's path alone, without asking the disk,
 * and derives the arrow folder from it.
 */
#include "base/InstallLayout.h"

#include <string_view>

namespace {

// Relative to the installation's prefix; the build passes the folders the
// installation uses.
constexpr std::string_view InstalledProgramFolder = VELUMBRA_INSTALL_PROGRAM_FOLDER "/";
constexpr std::string_view InstalledDataFolder = VELUMBRA_INSTALL_DATA_FOLDER "/";

}  // namespace

bool IsInstalledProgramFolder(const std::string& programFolder) {
  const std::string_view folder(programFolder);
  // The strict size test keeps the index below from wrapping; the slash it looks for rejects a
  // folder such as /opt/mylib/velumbra/.
  return folder.size() > InstalledProgramFolder.size() && folder.ends_with(InstalledProgramFolder) &&
         folder[folder.size() - InstalledProgramFolder.size() - 1] == '/';
}

std::string ArrowFolder(const std::string& programFolder) {
  if (!IsInstalledProgramFolder(programFolder)) return programFolder;
  // The prefix keeps its trailing slash: /usr/lib/velumbra/ leaves /usr/.
  const std::string prefix = programFolder.substr(0, programFolder.size() - InstalledProgramFolder.size());
  return prefix + std::string(InstalledDataFolder);
}
