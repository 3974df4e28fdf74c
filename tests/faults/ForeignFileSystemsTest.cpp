// velumbra-album on file systems that are not the usual Linux ones: a
// read-only mount, where the dry run must fail as the run fails, and FAT (a
// memory card, a USB stick), which keeps times in steps of two seconds and
// numbers its files anew at every mount, where a re-run must still keep every
// copy that is up to date.
#include <sys/vfs.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/faults/FaultFixture.h"
#include "tests/faults/SmallDisk.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ProcessRunner.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t KiB = 1024;
constexpr long FuseMagic = 0x65735546;
constexpr auto Deadline = std::chrono::seconds(60);

class ForeignFileSystems : public TFaultFixture {
protected:
  TProcessResult Run(const std::vector<std::string>& args) const {
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    return Tool.Run(args, setup);
  }

  std::vector<std::string> Args(const std::string& album, const std::string& title,
                                std::vector<std::string> options = {}) const {
    options.insert(options.end(), {"--output", album, "--title", title, "--", Pictures[0], Pictures[1], Pictures[2]});
    return options;
  }

  void SetUp() override {
    TFaultFixture::SetUp();
    for (const char* name : {"a.jpg", "b c.jpg", "d.jpg"}) Pictures.push_back(Picture(name, 20000));
  }

  const TProcessRunner Tool{ProgramFolder.Install(VELUMBRA_ALBUM_EXE)};
  std::vector<std::string> Pictures;
};

// The dry run makes every check the run makes before its first write, so on a
// read-only disk both fail alike, at the first file the run would write.
TEST_F(ForeignFileSystems, ReadOnlyDiskFailsTheDryRunAsTheRun) {
  const struct {
    const char* What;
    bool EarlierAlbum;
    std::string Message;  // "%" for the disk's folder
  } cases[] = {
      {"an empty disk", false,
       "velumbra-album: copying " + Program +
           "left.bmp to %/left.bmp: Cannot create file %/left.bmp: Read-only file "
           "system.\n"},
      {"an earlier album, every copy up to date", true,
       "velumbra-album: writing %/page0.html: Cannot create file \"%/page0.html\". Read-only file system.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string folder = Temp.MakeFolder(std::string("disk ") + c.What);
    TSmallDisk disk(folder, 1024 * KiB);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
    if (c.EarlierAlbum) {
      ASSERT_EQ(Run(Args(folder, "Old")).ExitCode, 0);
    }
    const auto before = FilesIn(folder);
    ASSERT_TRUE(disk.MakeReadOnly()) << disk.Problem();
    std::string message = c.Message;
    for (std::size_t at; (at = message.find('%')) != std::string::npos;) message.replace(at, 1, folder);

    const TProcessResult dry = Run(Args(folder, "New", {"--dry-run"}));
    const TProcessResult real = Run(Args(folder, "New"));

    EXPECT_EQ(dry.ExitCode, 1);
    EXPECT_EQ(real.ExitCode, 1);
    EXPECT_EQ(dry.Err, message);
    EXPECT_EQ(real.Err, message);
    EXPECT_EQ(dry.Out, "") << "no file is listed as if it could be written";
    EXPECT_EQ(FilesIn(folder), before);
  }
}

// A FAT file system through Debian's FUSE driver, mounted for the test.
class TFatDisk {
public:
  TFatDisk(const TTempFolder& temp, const std::string& mountPoint) : FImage(temp / "fat.img"), FMountPoint(mountPoint) {
    if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0) {
      FProblem = "FUSE needs root and /dev/fuse";
      return;
    }
    for (const char* tool : {"/sbin/mkfs.vfat", "/usr/bin/fusefat", "/usr/bin/fusermount"})
      if (access(tool, X_OK) != 0) FProblem = std::string(tool) + " is not installed";
    if (!FProblem.empty()) return;
    fs::create_directories(FMountPoint);
    temp.Write("fat.img", "");
    fs::resize_file(FImage, 32 * 1024 * KiB);
    if (TProcessRunner("/sbin/mkfs.vfat").Run({FImage}).ExitCode != 0) FProblem = "mkfs.vfat failed";
  }
  ~TFatDisk() { Unmount(); }
  TFatDisk(const TFatDisk&) = delete;
  TFatDisk& operator=(const TFatDisk&) = delete;

  const std::string& Problem() const { return FProblem; }

  // Mounts the image and waits until the mount point is the FUSE file system.
  bool Mount() {
    const TProcessResult run = TProcessRunner("/usr/bin/fusefat").Run({"-o", "rw+", FImage, FMountPoint});
    if (run.ExitCode != 0) {
      FProblem = "fusefat failed: " + run.Err;
      return false;
    }
    FMounted = true;
    if (WaitFor(true)) return true;
    FProblem = "the FAT disk never appeared on " + FMountPoint;
    return false;
  }

  bool Unmount() {
    if (!FMounted) return true;
    FMounted = false;
    return TProcessRunner("/usr/bin/fusermount").Run({"-u", FMountPoint}).ExitCode == 0 && WaitFor(false);
  }

private:
  bool WaitFor(bool mounted) const {
    const auto until = std::chrono::steady_clock::now() + Deadline;
    while (std::chrono::steady_clock::now() < until) {
      struct statfs info {};
      if (statfs(FMountPoint.c_str(), &info) == 0 && (static_cast<long>(info.f_type) == FuseMagic) == mounted)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // paces the polling only
    }
    return false;
  }

  std::string FImage;
  std::string FMountPoint;
  std::string FProblem;
  bool FMounted = false;
};

// Re-runs with a new title keep every copy, in the same mount and after the
// disk was mounted again (when FAT's files get new numbers).
TEST_F(ForeignFileSystems, FatKeepsEveryCopyOnReRuns) {
  const std::string folder = Temp / "fat";
  TFatDisk disk(Temp, folder);
  if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
  ASSERT_TRUE(disk.Mount()) << disk.Problem();
  const TProcessResult first = Run(Args(folder, "First"));
  ASSERT_EQ(first.ExitCode, 0) << first.Err;

  for (const bool mountedAgain : {false, true}) {
    SCOPED_TRACE(mountedAgain ? "mounted again" : "same mount");
    if (mountedAgain) {
      ASSERT_TRUE(disk.Unmount());
      ASSERT_TRUE(disk.Mount()) << disk.Problem();
    }
    const TProcessResult again = Run(Args(folder, "Again", {"--verbose"}));
    EXPECT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ(again.Err, "");
    for (const char* name : {"left.bmp", "right.bmp", "a.jpg", "b c.jpg", "d.jpg"})
      EXPECT_NE(again.Out.find(std::string("keep ") + name + " from "), std::string::npos) << again.Out;
    // The title changed once: the second run finds every page as it would write it.
    EXPECT_NE(again.Out.find(mountedAgain ? "keep page2.html (unchanged)" : "replace page2.html"), std::string::npos)
        << again.Out;
  }
  for (std::size_t i = 0; i < Pictures.size(); ++i)
    EXPECT_EQ(TTempFolder::Read(folder + "/" + fs::path(Pictures[i]).filename().string()),
              TTempFolder::Read(Pictures[i]));
  EXPECT_NE(TTempFolder::Read(folder + "/page0.html").find("<TITLE>Again</TITLE>"), std::string::npos);
}

// The index on FAT: the thumbnail folder is made where renaming cannot refuse
// to replace, and re-runs keep every thumbnail, after a new mount too.
TEST_F(ForeignFileSystems, FatKeepsEveryThumbnailOnReRuns) {
  const std::string folder = Temp / "fat";
  TFatDisk disk(Temp, folder);
  if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
  ASSERT_TRUE(disk.Mount()) << disk.Problem();
  const std::string photo = Temp.Write("pics/photo.jpg", MakeJpeg(Quadrants(640, 480, Red, Green, Blue, Yellow)));
  const std::vector<std::string> args{"--output", folder, "--index", "--max-size", "320", "--", photo, Pictures[0]};
  const TProcessResult first = Run(args);
  ASSERT_EQ(first.ExitCode, 0) << first.Err;
  EXPECT_EQ(ReadBackJpeg(TTempFolder::Read(folder + "/thumbs/photo.jpg.jpg")).Pixels.Width, 240);

  for (const bool mountedAgain : {false, true}) {
    SCOPED_TRACE(mountedAgain ? "mounted again" : "same mount");
    if (mountedAgain) {
      ASSERT_TRUE(disk.Unmount());
      ASSERT_TRUE(disk.Mount()) << disk.Problem();
    }
    std::vector<std::string> again = args;
    again.insert(again.begin(), {"--verbose", "--title", "Again"});
    const TProcessResult run = Run(again);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    for (const char* name : {"thumbs/photo.jpg.jpg from ", "photo.jpg from ", "a.jpg from "})
      EXPECT_NE(run.Out.find(std::string("keep ") + name), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find(mountedAgain ? "keep index.html (unchanged)" : "replace index.html"), std::string::npos)
        << run.Out;
  }
  EXPECT_EQ(ReadBackJpeg(TTempFolder::Read(folder + "/photo.jpg")).Pixels.Width, 320);
}

}  // namespace
