/*
 * Pins the text rules of the path functions. Splitting, upper-casing and adding a separator are
 * checked on plain strings, while ExpandFileName also needs a known current directory, set inside
 * a temporary folder. The program folder is compared with what the system reports for the running
 * process.
 */
#include "base/Paths.h"

#include <gtest/gtest.h>

#include "tests/support/CurrentDirectory.h"
#include "tests/support/TempFolder.h"

namespace {

struct TNameCase {
  const char* What;
  const char* Path;
  const char* Name;
  // Keeps its trailing separator, so Folder followed by Name gives back Path in each row.
  const char* Folder;
  // Includes the dot, which tells a trailing dot (".") from no extension at all ("").
  const char* Ext;
};

const TNameCase NameCases[] = {
    {"a full path", "/home/ann/photo.jpg", "photo.jpg", "/home/ann/", ".jpg"},
    {"no folder, the extension's case kept", "photo.JPG", "photo.JPG", "", ".JPG"},
    {"a folder alone", "/home/ann/", "", "/home/ann/", ""},
    {"a dot in the folder is no extension", "/a.b/c", "c", "/a.b/", ""},
    {"the last extension only", "/a/archive.tar.gz", "archive.tar.gz", "/a/", ".gz"},
    {"a hidden file's name is its extension", "/a/.hidden", ".hidden", "/a/", ".hidden"},
    {"a trailing dot", "/a/name.", "name.", "/a/", "."},
    {"a backslash is no separator", "C:\\x.jpg", "C:\\x.jpg", "", ".jpg"},
    {"empty", "", "", "", ""},
};

TEST(Paths, FileNameFolderAndExtensionParts) {
  for (const auto& c : NameCases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(ExtractFileName(c.Path), c.Name);
    EXPECT_EQ(ExtractFilePath(c.Path), c.Folder);
    EXPECT_EQ(ExtractFileExt(c.Path), c.Ext);
  }
}

// The two bytes of the accented letter pass through unchanged, and the z after them is still
// converted.
TEST(Paths, UpperCaseChangesAsciiLettersOnly) { EXPECT_EQ(UpperCase("abc.Jpg-\xc3\xa9z"), "ABC.JPG-\xc3\xa9Z"); }

TEST(Paths, IncludeTrailingPathDelimiterAddsOneSeparator) {
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  // An empty folder name turns into the root here, not into the current folder.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
}

TEST(Paths, ExpandFileNameIsLexical) {
  TTempFolder temp;
  // Two levels deep, so the parent steps in the table still end inside the temporary folder.
  const std::string cwd = temp.MakeFolder("work/sub");
  TCurrentDirectory inside(cwd);
  const std::string parent = temp / "work";
  // In "a//b/./../c" the empty step and "." vanish and ".." takes back b, which leaves a/c. In
  // "/a/b/../../../.." two steps reach the root and the other two change nothing.
  const struct {
    const char* What;
    const char* Path;
    std::string Expected;
  } cases[] = {
      {"a name", "x.jpg", cwd + "/x.jpg"},
      {"this folder", "./x.jpg", cwd + "/x.jpg"},
      {"the parent", "../x.jpg", parent + "/x.jpg"},
      {"doubled separators and steps", "a//b/./../c", cwd + "/a/c"},
      {"a trailing separator stays", "album/", cwd + "/album/"},
      {"the current folder", ".", cwd},
      {"the parent alone", "..", parent},
      {"no step above the root", "/a/b/../../../..", "/"},
      {"an absolute path is only cleaned", "/a//b/", "/a/b/"},
      {"the root doubled", "//", "/"},
      {"dots inside a name are no step", "Please select a folder.../left.bmp",
       cwd + "/Please select a folder.../left.bmp"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(ExpandFileName(c.Path), c.Expected);
  }
}

TEST(Paths, ExpandFileNameDoesNotFollowSymbolicLinks) {
  TTempFolder temp;
  const std::string real = temp.MakeFolder("deep/real");
  std::filesystem::create_directory_symlink(real, temp / "link");
  // Following the link first would lead to deep/x; working on the text alone cancels "link"
  // against "..".
  EXPECT_EQ(ExpandFileName(temp / "link/../x"), temp / "x");
}

TEST(Paths, ProgramFolderIsTheFolderOfThisExecutable) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // parent_path drops the final separator, so it is added back for the comparison.
  EXPECT_EQ(folder, std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
}

}  // namespace
