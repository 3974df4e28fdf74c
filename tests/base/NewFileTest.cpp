// The new file takes a taken name whole, and what happens to the old entry
// between the file's start and its Commit.
#include "base/NewFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// Runs one whole replacement: it starts the new file under the taken name, writes the bytes, lets
// the caller change the folder, and only then commits. The result of Commit is returned, and error
// gets 0 or the errno of the refusal.
bool WriteAndCommit(const TTempFolder& temp, const std::string& bytes, const std::function<void()>& meanwhile,
                    int& error) {
  TFolderHandle folder(temp.Path());
  TNewFile file(folder, "page0.html", TNameUse::CreateOrReplace);
  // An ASSERT macro returns without a value, so a function returning bool has to use EXPECT.
  EXPECT_GE(file.Handle(), 0);
  EXPECT_EQ(write(file.Handle(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  meanwhile();
  const bool committed = file.Commit();
  // errno is read right after Commit, before the destructors of the file and the folder can change
  // it.
  error = committed ? 0 : errno;
  return committed;
}

}  // namespace

// The old file keeps its bytes under any other name (a hard link of a
// backup), the name gets the new ones, and no temporary file stays behind.
TEST(NewFile, ReplacesTheEntryAndBreaksAHardLink) {
  TTempFolder temp;
  temp.Write("page0.html", "old");
  // Both names now share one file, so writing into it in place would change the backup too.
  ASSERT_EQ(link((temp / "page0.html").c_str(), (temp / "backup.html").c_str()), 0);
  int error = 0;
  ASSERT_TRUE(WriteAndCommit(
      temp, "new", [] {}, error));
  EXPECT_EQ(FilesIn(temp.Path()), (std::map<std::string, std::string>{{"backup.html", "old"}, {"page0.html", "new"}}));
}

TEST(NewFile, WhatTheOldEntryBecomesBeforeCommit) {
  struct TCase {
    const char* What;
    // The folder is a parameter because the table is built before any row has its folder.
    std::function<void(const TTempFolder&)> Meanwhile;
    bool Committed;
    int Error;
    std::map<std::string, std::string> Files;
  };
  const TCase cases[] = {
      {"removed: the new file takes the free name",
       [](const TTempFolder& temp) { std::filesystem::remove(temp / "page0.html"); },
       true,
       0,
       {{"page0.html", "new"}}},
      {"replaced by another file: that one is replaced",
       [](const TTempFolder& temp) {
         std::filesystem::remove(temp / "page0.html");
         temp.Write("page0.html", "other");
       },
       true,
       0,
       {{"page0.html", "new"}}},
      {"turned into a folder: refused, the folder stays whole where it was",
       [](const TTempFolder& temp) {
         std::filesystem::remove(temp / "page0.html");
         temp.MakeFolder("page0.html");
         temp.Write("page0.html/inside.txt", "kept");
       },
       false,
       EISDIR,
       {{"page0.html/inside.txt", "kept"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // A fresh folder for each row keeps one row's leftovers out of the next row's result.
    TTempFolder temp;
    temp.Write("page0.html", "old");
    int error = 0;
    EXPECT_EQ(WriteAndCommit(
                  temp, "new", [&] { c.Meanwhile(temp); }, error),
              c.Committed);
    EXPECT_EQ(error, c.Error);
    std::map<std::string, std::string> files;
    // The walk goes into subfolders because the refused row keeps its file one level down, under
    // the key "page0.html/inside.txt". Folders get no entry, and a temporary file left behind
    // would appear as an extra one.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path()))
      if (entry.is_regular_file())
        files[std::filesystem::relative(entry.path(), temp.Path()).string()] = TTempFolder::Read(entry.path());
    EXPECT_EQ(files, c.Files);
  }
}

// A new file has no name in the folder until it is complete: the folder shows
// nothing new while it is written, the whole file once it is committed, and
// nothing at all if it is given up.
TEST(NewFile, AFreeNameHoldsNothingBeforeCommit) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "given up");
    TTempFolder temp;
    {
      TFolderHandle folder(temp.Path());
      TNewFile file(folder, "a.jpg", TNameUse::CreateOnly);
      ASSERT_GE(file.Handle(), 0);
      ASSERT_EQ(write(file.Handle(), "bytes", 5), 5);
      EXPECT_TRUE(FilesIn(temp.Path()).empty());
      if (commit) {
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(file.Written().st_size, 5);
      }
    }
    using TFiles = std::map<std::string, std::string>;
    const TFiles expected = commit ? TFiles{{"a.jpg", "bytes"}} : TFiles{};
    EXPECT_EQ(FilesIn(temp.Path()), expected);
  }
}

// Something that takes the free name meanwhile is never replaced.
TEST(NewFile, ANameTakenMeanwhileIsNotReplaced) {
  TTempFolder temp;
  TFolderHandle folder(temp.Path());
  TNewFile file(folder, "a.jpg", TNameUse::CreateOnly);
  ASSERT_EQ(write(file.Handle(), "mine", 4), 4);
  temp.Write("a.jpg", "someone else's");
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(FilesIn(temp.Path()), (std::map<std::string, std::string>{{"a.jpg", "someone else's"}}));
}

// Replacing a file that is no longer the one expected is refused, and the
// other file stays where it is.
TEST(NewFile, ReplacesOnlyTheExpectedFile) {
  TTempFolder temp;
  temp.Write("page0.html", "old");
  struct stat old {};
  ASSERT_EQ(stat((temp / "page0.html").c_str(), &old), 0);
  const TFileIdentity expected = TFileIdentity::Of(old);
  TFolderHandle folder(temp.Path());
  TNewFile file(folder, "page0.html", TNameUse::CreateOrReplace, nullptr, &expected);
  ASSERT_GE(file.Handle(), 0);
  ASSERT_EQ(write(file.Handle(), "new", 3), 3);
  std::filesystem::rename(temp / "page0.html", temp / "moved.html");
  temp.Write("page0.html", "the user's");
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(errno, ESTALE);
  EXPECT_EQ(FilesIn(temp.Path()),
            (std::map<std::string, std::string>{{"moved.html", "old"}, {"page0.html", "the user's"}}));
}
