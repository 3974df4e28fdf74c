#include "FileAttributes.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

TEST(FileAttributes, FromStat) {
  TTempFolder temp;
  const std::string file = temp.Write("f", "x");
  const std::string folder = temp.MakeFolder("d");
  const struct {
    std::string Path;
    mode_t Mode;
    int Expected;
  } cases[] = {
      {file, 0644, 0},
      {file, 0444, faReadOnly},
      {file, 0400, faReadOnly},
      {file, 0000, faReadOnly},
      {file, 0002, 0},
      {folder, 0755, faDirectory},
      {folder, 0555, faDirectory | faReadOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path + " " + std::to_string(c.Mode));
    ASSERT_EQ(chmod(c.Path.c_str(), c.Mode), 0);
    EXPECT_EQ(FileGetAttr(c.Path), c.Expected);
  }
}

TEST(FileAttributes, MissingPathHasNone) {
  TTempFolder temp;
  EXPECT_EQ(FileGetAttr(temp / "missing"), -1);
  EXPECT_EQ(FileGetAttr(""), -1);
  std::filesystem::create_symlink(temp / "missing", temp / "dangling");
  EXPECT_EQ(FileGetAttr(temp / "dangling"), -1);
}

}  // namespace
