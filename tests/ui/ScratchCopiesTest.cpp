// The scratch copies go when the program ends: the copies this run noted,
// and the store when this run made it, and nothing else, whatever was put in
// their place meanwhile; at exit() and on SIGTERM, SIGHUP and SIGINT.
#include "ui/ScratchCopies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <functional>

#include "tests/support/TempFolder.h"

namespace {

class ScratchCopiesTest : public ::testing::Test {
protected:
  void TearDown() override { RemoveScratchCopies(); }

  // Writes a scratch copy into the folder and notes it, as the wizard does.
  std::string WriteNoted(const std::string& folder, const std::string& name) {
    Temp.Write(folder + "/" + name, "copy of a picture");
    NoteScratchCopy(Temp / folder + "/", name);
    return Temp / folder + "/" + name;
  }

  TTempFolder Temp;
};

TEST_F(ScratchCopiesTest, RemovesTheNotedCopiesAndNothingElse) {
  Temp.MakeFolder("store");
  const std::string jpeg = WriteNoted("store", "temp.jpg");
  const std::string gif = WriteNoted("store", "temp.GIF");
  const std::string unnoted = Temp.Write("store/temp.bmp", "not written by this run");
  const std::string other = Temp.Write("store/notes.txt", "the user's");
  RemoveScratchCopies();
  EXPECT_FALSE(TTempFolder::Exists(jpeg));
  EXPECT_FALSE(TTempFolder::Exists(gif));
  EXPECT_EQ(TTempFolder::Read(unnoted), "not written by this run");
  EXPECT_EQ(TTempFolder::Read(other), "the user's");
}

// Whatever stands at a noted name when the program ends and is not the file
// written stays: a new file, a link (and what it points to), a folder.
TEST_F(ScratchCopiesTest, WhatTookACopysNameSinceStays) {
  Temp.MakeFolder("store");
  const std::string target = Temp.Write("target", "elsewhere");
  const std::function<void(const std::string&)> plants[] = {
      [&](const std::string& path) {
        Temp.Write("store/new", "put there later");
        ASSERT_EQ(std::rename((Temp / "store/new").c_str(), path.c_str()), 0);
      },
      [&](const std::string& path) { ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0); },
      [&](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); },
  };
  for (const auto& plant : plants) {
    const std::string copy = WriteNoted("store", "temp.jpg");
    ASSERT_EQ(unlink(copy.c_str()), 0);
    plant(copy);
    RemoveScratchCopies();
    EXPECT_TRUE(TTempFolder::Exists(copy));
    std::filesystem::remove_all(copy);
  }
  EXPECT_EQ(TTempFolder::Read(target), "elsewhere");
}

TEST_F(ScratchCopiesTest, ACopyNotedInAnotherFolderRemovesTheEarlierOne) {
  Temp.MakeFolder("program");
  Temp.MakeFolder("cache");
  const std::string first = WriteNoted("program", "temp.bmp");
  const std::string second = WriteNoted("cache", "temp.bmp");
  EXPECT_FALSE(TTempFolder::Exists(first));
  EXPECT_TRUE(TTempFolder::Exists(second));
  RemoveScratchCopies();
  EXPECT_FALSE(TTempFolder::Exists(second));
}

TEST_F(ScratchCopiesTest, TheStoreGoesOnlyWhenThisRunMadeItAndItIsEmpty) {
  struct TCase {
    const char* What;
    bool Noted;
    bool ForeignFile;
    bool Remains;
  };
  const TCase cases[] = {
      {"made by this run, empty", true, false, false},
      {"made by this run, holding a file it did not write", true, true, true},
      {"there before", false, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string store = Temp.MakeFolder("cache/velumbra");
    if (c.Noted) NoteScratchStore(store);
    WriteNoted("cache/velumbra", "temp.jpg");
    if (c.ForeignFile) Temp.Write("cache/velumbra/own.txt", "the user's");
    RemoveScratchCopies();
    EXPECT_EQ(TTempFolder::Exists(store), c.Remains);
    EXPECT_FALSE(TTempFolder::Exists(store + "/temp.jpg"));
    std::filesystem::remove_all(store);
  }
}

// A child notes a copy and ends as the case says; the copy must be gone and
// the child must have ended as it would have without the handlers.
TEST_F(ScratchCopiesTest, TheEndOfTheProgramRemovesThem) {
  struct TCase {
    const char* What;
    int Signal;  // 0: exit(3)
    bool IgnoredBefore;
    bool Signalled;
  };
  const TCase cases[] = {
      {"exit()", 0, false, false},
      {"SIGTERM", SIGTERM, false, true},
      {"SIGHUP, the session closed", SIGHUP, false, true},
      {"SIGINT", SIGINT, false, true},
      {"SIGHUP ignored from the start (nohup), then exit()", SIGHUP, true, false},
  };
  Temp.MakeFolder("store");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string copy = Temp.Write("store/temp.GIF", "copy");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.IgnoredBefore) std::signal(c.Signal, SIG_IGN);
      RemoveScratchCopiesAtEnd();
      NoteScratchCopy(Temp / "store/", "temp.GIF");
      if (c.Signal) raise(c.Signal);
      std::exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.Signalled) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << "status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
    }
    EXPECT_FALSE(TTempFolder::Exists(copy));
  }
}

}  // namespace
