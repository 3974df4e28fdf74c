/*
 * Builds files and folders with chosen modes in a temporary folder and compares the bits
 * FileGetAttr derives from them, with -1 for a path that leads to nothing.
 */
#include "base/FileAttributes.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

TEST(FileAttributes, FromStat) {
  TTempFolder temp;
  const std::string file = temp.Write("f", "x");
  const std::string folder = temp.MakeFolder("d");
  const struct {
    const char* What;
    std::string Path;
    mode_t Mode;
    // A single write bit in any class clears faReadOnly: 0002 gives 0, while 0400 has none and
    // gives faReadOnly.
    int Expected;
  } cases[] = {
      {"a file the owner may write", file, 0644, 0},
      {"a file nobody may write", file, 0444, faReadOnly},
      {"a file only the owner may read", file, 0400, faReadOnly},
      {"a file without any permission", file, 0000, faReadOnly},
      {"a file only others may write", file, 0002, 0},
      {"a folder", folder, 0755, faDirectory},
      {"a read-only folder", folder, 0555, faDirectory | faReadOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(chmod(c.Path.c_str(), c.Mode), 0);
    EXPECT_EQ(FileGetAttr(c.Path), c.Expected);
  }
}

TEST(FileAttributes, MissingPathHasNone) {
  TTempFolder temp;
  EXPECT_EQ(FileGetAttr(temp / "missing"), -1);
  EXPECT_EQ(FileGetAttr(""), -1);
  // The link itself exists but its target does not, so -1 shows that the link is followed.
  std::filesystem::create_symlink(temp / "missing", temp / "dangling");
  EXPECT_EQ(FileGetAttr(temp / "dangling"), -1);
}

}  // namespace
