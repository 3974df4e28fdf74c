// An old page that a new one replaced may take the next page's bytes, but
// only where nothing else can see it: no other name, no other opener, the
// permissions a new file gets.
#include "base/SpareFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "base/FileHandle.h"
#include "base/NewFile.h"
#include "tests/support/TempFolder.h"

namespace {

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Replaces the file at the name, as an album replaces a page it recorded.
void Replace(const TFolderHandle& folder, TSpareFiles& spares, const std::string& name, const std::string& bytes) {
  struct stat entry {};
  ASSERT_TRUE(folder.Entry(name, entry));
  const TFileIdentity expected = TFileIdentity::Of(entry);
  TNewFile file(folder, name, TNameUse::CreateOrReplace, nullptr, &expected, &spares);
  ASSERT_GE(file.Handle(), 0);
  ASSERT_EQ(write(file.Handle(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ASSERT_TRUE(file.CutAt(static_cast<off_t>(bytes.size())));
  ASSERT_TRUE(file.Commit());
}

}  // namespace

// The second page is written into the first one's old file, cut to its own
// length; the spare left at the end goes, and nothing else stays.
TEST(SpareFiles, TheNextPageIsWrittenIntoTheOldFileOfTheOneBefore) {
  TTempFolder temp;
  temp.Write("page0.html", "the old first page, longer than any new one");
  temp.Write("page1.html", "old second");
  const ino_t oldFirst = InodeOf(temp / "page0.html");
  {
    const TFolderHandle folder(temp.Path());
    TSpareFiles spares(folder);
    Replace(folder, spares, "page0.html", "new first");
    Replace(folder, spares, "page1.html", "new 2");
  }
  EXPECT_EQ(InodeOf(temp / "page1.html"), oldFirst);
  EXPECT_EQ(FilesIn(temp.Path()),
            (std::map<std::string, std::string>{{"page0.html", "new first"}, {"page1.html", "new 2"}}));
}

// Wherever the old file could still be seen, it keeps its bytes and goes as
// before: the second page is a new file, with a new file's permissions.
TEST(SpareFiles, AnOldFileSeenElsewhereIsNeverWrittenInto) {
  struct TCase {
    const char* What;
    std::function<void(const TTempFolder&)> Before;
  };
  const TCase cases[] = {
      {"a backup's hard link",
       [](const TTempFolder& temp) {
         ASSERT_EQ(link((temp / "page0.html").c_str(), (temp / "backup.html").c_str()), 0);
       }},
      {"permissions of its own", [](const TTempFolder& temp) { chmod((temp / "page0.html").c_str(), 0600); }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.What);
    TTempFolder temp;
    temp.Write("page0.html", "old first");
    temp.Write("page1.html", "old second");
    const mode_t fresh = ModeOf(temp / "page1.html");
    test.Before(temp);
    {
      const TFolderHandle folder(temp.Path());
      TSpareFiles spares(folder);
      Replace(folder, spares, "page0.html", "new first");
      Replace(folder, spares, "page1.html", "new second");
    }
    EXPECT_EQ(ModeOf(temp / "page1.html"), fresh);
    EXPECT_EQ(FilesIn(temp.Path()).at("page1.html"), "new second");
    if (std::filesystem::exists(temp / "backup.html")) {
      EXPECT_EQ(TTempFolder::Read(temp / "backup.html"), "old first");
    }
  }
}

// A reader that had the old page open (a web server sending it) goes on
// reading the old page's bytes.
TEST(SpareFiles, AnOldFileSomeoneReadsIsNeverWrittenInto) {
  TTempFolder temp;
  temp.Write("page0.html", "old first");
  temp.Write("page1.html", "old second");
  const TFileHandle reader(open((temp / "page0.html").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_GE(reader.Get(), 0);
  {
    const TFolderHandle folder(temp.Path());
    TSpareFiles spares(folder);
    Replace(folder, spares, "page0.html", "new first");
    Replace(folder, spares, "page1.html", "new second");
  }
  char bytes[64] = {};
  ASSERT_EQ(pread(reader.Get(), bytes, sizeof bytes, 0), 9);
  EXPECT_EQ(std::string(bytes, 9), "old first");
  EXPECT_EQ(FilesIn(temp.Path()),
            (std::map<std::string, std::string>{{"page0.html", "new first"}, {"page1.html", "new second"}}));
}
