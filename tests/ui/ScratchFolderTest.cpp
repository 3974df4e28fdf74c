// The scratch copies' folder: a build tree's program folder when the user may
// write it, else (and always for an installation) the user's own store below
// the cache folder, made private and never taken from a link or from another
// user.
#include "ui/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <functional>

#include "base/Exceptions.h"
#include "tests/support/TempFolder.h"

namespace {

// Sets an environment variable for the life of the object (unset when the
// value is null), then puts the old value back.
class TScopedVariable {
public:
  TScopedVariable(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old, FHadOld = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~TScopedVariable() {
    if (FHadOld)
      setenv(FName, FOld.c_str(), 1);
    else
      unsetenv(FName);
  }

private:
  const char* FName;
  std::string FOld;
  bool FHadOld = false;
};

class ScratchFolderTest : public ::testing::Test {
protected:
  std::string Path(const char* name) const { return *name ? FTemp / name : FTemp.Path(); }
  // A program folder the user cannot write: one that is gone (for root, who
  // may write any folder, the only kind a test can make).
  std::string ReadOnlyProgramFolder() const { return Path("gone") + "/"; }
  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  TTempFolder FTemp;
};

TEST_F(ScratchFolderTest, AWritableProgramFolderKeepsTheScratchCopies) {
  const std::string program = Path("") + "/";
  const TScopedVariable cache("XDG_CACHE_HOME", Path("cache").c_str());
  EXPECT_EQ(ScratchFolder(program, "temp.jpg"), program);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("cache"))));
}

// An installation's program folder keeps nothing of the user's, also when
// the user may write it (root, or the owner of a private installation).
TEST_F(ScratchFolderTest, AnInstallationsProgramFolderNeverKeepsThem) {
  const std::string program = Path("usr/lib/velumbra");
  QDir().mkpath(QString::fromStdString(program));
  ASSERT_EQ(access(program.c_str(), W_OK), 0);
  const TScopedVariable cache("XDG_CACHE_HOME", Path("cache").c_str());
  EXPECT_EQ(ScratchFolder(program + "/", "temp.jpg"), Path("cache/velumbra/"));
  EXPECT_TRUE(QDir(QString::fromStdString(program)).isEmpty());
}

TEST_F(ScratchFolderTest, AReadOnlyProgramFolderSendsThemToTheUsersCache) {
  const TScopedVariable cache("XDG_CACHE_HOME", Path("deep/cache").c_str());
  EXPECT_EQ(ScratchFolder(ReadOnlyProgramFolder(), "temp.jpg"), Path("deep/cache/velumbra/"));
  EXPECT_EQ(ModeOf(Path("deep/cache/velumbra")), 0700u);
  EXPECT_EQ(ModeOf(Path("deep/cache")), 0700u);
  // Once made, the same folder serves again.
  EXPECT_EQ(ScratchFolder(ReadOnlyProgramFolder(), "temp.GIF"), Path("deep/cache/velumbra/"));
}

TEST_F(ScratchFolderTest, ANonRootUsersReadOnlyProgramFolderSendsThemToTheCache) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any folder; the installed-program road test covers this";
  const std::string program = Path("program");
  QDir().mkpath(QString::fromStdString(program));
  chmod(program.c_str(), 0555);
  const TScopedVariable cache("XDG_CACHE_HOME", Path("cache").c_str());
  EXPECT_EQ(ScratchFolder(program + "/", "temp.jpg"), Path("cache/velumbra/"));
  chmod(program.c_str(), 0755);
}

// XDG_CACHE_HOME counts only when it is an absolute path; else the cache is
// ".cache" in the home folder.
TEST_F(ScratchFolderTest, TheCacheFolderFollowsTheBaseDirectoryRules) {
  const TScopedVariable home("HOME", Path("home").c_str());
  struct TCase {
    const char* What;
    const char* Cache;
    std::string Expected;
  };
  const TCase cases[] = {
      {"unset", nullptr, Path("home") + "/.cache/velumbra/"},
      {"empty", "", Path("home") + "/.cache/velumbra/"},
      {"relative", "relative/cache", Path("home") + "/.cache/velumbra/"},
      {"absolute", "/elsewhere/cache", "/elsewhere/cache/velumbra/"},
  };
  for (const TCase& c : cases) {
    const TScopedVariable cache("XDG_CACHE_HOME", c.Cache);
    EXPECT_EQ(UserScratchFolder(), c.Expected) << c.What;
  }
}

// What stands at the store's name and is not a folder of the user's own is
// refused with the create error for the scratch file; nothing is written
// through it.
TEST_F(ScratchFolderTest, ALinkOrAFileAtTheStoresNameIsRefused) {
  const TScopedVariable cache("XDG_CACHE_HOME", Path("cache").c_str());
  QDir().mkpath(QString::fromStdString(Path("cache")));
  QDir().mkpath(QString::fromStdString(Path("elsewhere")));
  for (const auto& plant : {std::function<void()>([&] {
                              ASSERT_EQ(symlink(Path("elsewhere").c_str(), Path("cache/velumbra").c_str()), 0);
                            }),
                            std::function<void()>([&] {
                              QFile file(QString::fromStdString(Path("cache/velumbra")));
                              file.open(QIODevice::WriteOnly);
                            })}) {
    plant();
    try {
      ScratchFolder(ReadOnlyProgramFolder(), "temp.jpg");
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message().rfind("Cannot create file \"" + Path("cache/velumbra/temp.jpg") + "\".", 0), 0u)
          << e.Message();
    }
    unlink(Path("cache/velumbra").c_str());
  }
  EXPECT_TRUE(QDir(QString::fromStdString(Path("elsewhere"))).isEmpty());
}

TEST_F(ScratchFolderTest, AnotherUsersFolderAtTheStoresNameIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const TScopedVariable cache("XDG_CACHE_HOME", Path("cache").c_str());
  QDir().mkpath(QString::fromStdString(Path("cache/velumbra")));
  ASSERT_EQ(chown(Path("cache/velumbra").c_str(), 65534, 65534), 0);
  EXPECT_THROW(ScratchFolder(ReadOnlyProgramFolder(), "temp.bmp"), EFCreateError);
}

}  // namespace
