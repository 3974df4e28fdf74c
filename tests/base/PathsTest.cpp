#include "Paths.h"

#include <gtest/gtest.h>

#include "CurrentDirectory.h"
#include "TempFolder.h"

namespace {

struct TNameCase {
  const char* Path;
  const char* Name;
  const char* Folder;
  const char* Ext;
};

const TNameCase NameCases[] = {
    {"/home/ann/photo.jpg", "photo.jpg", "/home/ann/", ".jpg"},
    {"photo.JPG", "photo.JPG", "", ".JPG"},
    {"/home/ann/", "", "/home/ann/", ""},
    {"/a.b/c", "c", "/a.b/", ""},
    {"/a/archive.tar.gz", "archive.tar.gz", "/a/", ".gz"},
    {"/a/.hidden", ".hidden", "/a/", ".hidden"},
    {"/a/name.", "name.", "/a/", "."},
    {"C:\\x.jpg", "C:\\x.jpg", "", ".jpg"},
    {"", "", "", ""},
};

TEST(Paths, FileNameFolderAndExtensionParts) {
  for (const auto& c : NameCases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(ExtractFileName(c.Path), c.Name);
    EXPECT_EQ(ExtractFilePath(c.Path), c.Folder);
    EXPECT_EQ(ExtractFileExt(c.Path), c.Ext);
  }
}

TEST(Paths, UpperCaseChangesAsciiLettersOnly) {
  EXPECT_EQ(UpperCase("abc.Jpg-\xc3\xa9z"), "ABC.JPG-\xc3\xa9Z");
}

TEST(Paths, IncludeTrailingPathDelimiterAddsOneSeparator) {
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
}

TEST(Paths, ExpandFileNameIsLexical) {
  TTempFolder temp;
  const std::string cwd = temp.MakeFolder("work/sub");
  TCurrentDirectory inside(cwd);
  const std::string parent = temp / "work";
  const struct {
    const char* Path;
    std::string Expected;
  } cases[] = {
      {"x.jpg", cwd + "/x.jpg"},
      {"./x.jpg", cwd + "/x.jpg"},
      {"../x.jpg", parent + "/x.jpg"},
      {"a//b/./../c", cwd + "/a/c"},
      {"album/", cwd + "/album/"},
      {".", cwd},
      {"..", parent},
      {"/a/b/../../../..", "/"},
      {"/a//b/", "/a/b/"},
      {"//", "/"},
      {"Please select a folder.../left.bmp", cwd + "/Please select a folder.../left.bmp"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(ExpandFileName(c.Path), c.Expected);
  }
}

TEST(Paths, ExpandFileNameDoesNotFollowSymbolicLinks) {
  TTempFolder temp;
  const std::string real = temp.MakeFolder("deep/real");
  std::filesystem::create_directory_symlink(real, temp / "link");
  EXPECT_EQ(ExpandFileName(temp / "link/../x"), temp / "x");
}

TEST(Paths, ProgramFolderIsTheFolderOfThisExecutable) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(folder, std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
}

}  // namespace
