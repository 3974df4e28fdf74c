// An installation's program folder is told by its place, <prefix>/lib/velumbra/;
// its arrows then lie in <prefix>/share/velumbra/. Any other folder (a build
// tree, a copied program folder) keeps its arrows itself.
#include "base/InstallLayout.h"

#include <gtest/gtest.h>

namespace {

struct TLayoutCase {
  const char* What;
  const char* ProgramFolder;
  bool Installed;
  const char* ArrowFolder;
};

const TLayoutCase LayoutCases[] = {
    {"the system's installation", "/usr/lib/velumbra/", true, "/usr/share/velumbra/"},
    {"a local installation", "/usr/local/lib/velumbra/", true, "/usr/local/share/velumbra/"},
    {"an installation in the home folder", "/home/ann/.local/lib/velumbra/", true, "/home/ann/.local/share/velumbra/"},
    {"an installation at the root", "/lib/velumbra/", true, "/share/velumbra/"},
    {"a build tree", "/home/ann/velumbra/build/bin/", false, "/home/ann/velumbra/build/bin/"},
    {"a longer folder name", "/usr/lib/velumbra-old/", false, "/usr/lib/velumbra-old/"},
    {"a longer lib name", "/usr/xlib/velumbra/", false, "/usr/xlib/velumbra/"},
    {"the program folder inside the installation's one", "/usr/lib/velumbra/bin/", false, "/usr/lib/velumbra/bin/"},
    {"a relative folder", "lib/velumbra/", false, "lib/velumbra/"},
    {"no folder", "", false, ""},
};

TEST(InstallLayout, AnInstallationKeepsItsArrowsWithTheSharedData) {
  for (const auto& c : LayoutCases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(IsInstalledProgramFolder(c.ProgramFolder), c.Installed);
    EXPECT_EQ(ArrowFolder(c.ProgramFolder), c.ArrowFolder);
  }
}

}  // namespace
