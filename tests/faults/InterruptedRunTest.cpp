// velumbra-album stopped at any instant: by Ctrl-C, a closed session or a
// shutdown's SIGTERM, which it catches, or by SIGKILL, which it cannot. In
// every case no album name holds a part of a file, and the next run, with the
// album folder as the stop left it, removes what the stopped run left
// half-made and finishes the album as if nothing had happened.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "album/EarlierAlbum.h"
#include "tests/faults/FaultFixture.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ProcessRunner.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MiB = 1024 * 1024;
// Four chunks of the kernel's copy, so that a copy under way can be caught.
constexpr std::size_t BigSize = 256 * MiB;
constexpr auto Deadline = std::chrono::seconds(60);

// A megabyte that differs from every other, so that a copy that drops,
// repeats or shifts a block shows.
std::string BigBlock(std::size_t index) {
  std::string block = PatternBytes(MiB, 99);
  std::memcpy(block.data(), &index, sizeof index);
  return block;
}

bool HasBigBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string block(MiB, '\0');
  for (std::size_t i = 0; i < BigSize / MiB; ++i)
    if (!in.read(block.data(), static_cast<std::streamsize>(MiB)) || block != BigBlock(i)) return false;
  return in.peek() == std::char_traits<char>::eof();
}

enum class TStopPoint { BetweenCopies, DuringACopy };

struct TStopCase {
  const char* What;
  bool ReRun;  // the stopped run replaces an earlier album's copy of the big picture
  TStopPoint Point;
  int Signal;
};

const TStopCase StopCases[] = {
    {"SIGTERM during a copy", false, TStopPoint::DuringACopy, SIGTERM},
    {"SIGKILL during a copy", false, TStopPoint::DuringACopy, SIGKILL},
    {"SIGINT between copies", false, TStopPoint::BetweenCopies, SIGINT},
    {"SIGKILL between copies", false, TStopPoint::BetweenCopies, SIGKILL},
    {"SIGHUP during a copy that replaces", true, TStopPoint::DuringACopy, SIGHUP},
    {"SIGKILL during a copy that replaces", true, TStopPoint::DuringACopy, SIGKILL},
};

class InterruptedRun : public TFaultFixture {
protected:
  void SetUp() override {
    TFaultFixture::SetUp();
    A = Picture("a.jpg", 5000);
    C = Picture("c.jpg", 7000);
    Big = Temp / "pics/big.jpg";
    std::ofstream out(Big, std::ios::binary);
    for (std::size_t i = 0; i < BigSize / MiB; ++i) out << BigBlock(i);
  }

  std::vector<std::string> Args(const std::string& album, bool verbose) const {
    std::vector<std::string> args{"--output", album, "--title", AlbumTitle, "--author", AlbumAuthor};
    if (verbose) args.push_back("--verbose");
    args.insert(args.end(), {"--", A, Big, C});
    return args;
  }

  pid_t Start(const std::vector<std::string>& args, int out = -1) const {
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    setup.OutputDescriptor = out;
    return Tool.Start(args, setup);
  }

  TProcessResult RunToTheEnd(const std::string& album) const { return Tool.Finish(Start(Args(album, false))); }

  static bool Ended(pid_t child) { return waitpid(child, nullptr, WNOHANG | WNOWAIT) == child; }

  // The child's read position in the file, from the kernel's table of its
  // open files; -1 while it has none open.
  static long long ReadPosition(pid_t child, const std::string& path) {
    const std::string fds = "/proc/" + std::to_string(child) + "/fd";
    std::error_code gone;
    for (const auto& fd : fs::directory_iterator(fds, gone)) {
      std::error_code unreadable;
      if (fs::read_symlink(fd.path(), unreadable) != path) continue;
      std::ifstream info("/proc/" + std::to_string(child) + "/fdinfo/" + fd.path().filename().string());
      std::string key;
      long long position = -1;
      while (info >> key)
        if (key == "pos:" && info >> position) return position;
    }
    return -1;
  }

  // Stops the child (SIGSTOP) once its copy of the big picture is under way.
  static bool StopDuringTheBigCopy(pid_t child, const std::string& big, std::string& seen) {
    const auto until = std::chrono::steady_clock::now() + Deadline;
    while (std::chrono::steady_clock::now() < until) {
      const long long position = ReadPosition(child, big);
      seen = "read position " + std::to_string(position);
      if (position > 0 && position < static_cast<long long>(BigSize)) {
        kill(child, SIGSTOP);
        return true;
      }
      if (Ended(child)) {
        seen = "the run ended first";
        return false;
      }
      poll(nullptr, 0, 1);  // paces the polling only
    }
    return false;
  }

  // True once the child sits in a write to its standard output.
  static bool WaitUntilBlockedWritingOutput(pid_t child, std::string& seen) {
    const auto until = std::chrono::steady_clock::now() + Deadline;
    while (std::chrono::steady_clock::now() < until) {
      seen = TTempFolder::Read("/proc/" + std::to_string(child) + "/syscall");
      if (seen.starts_with("1 0x1 ")) return true;
      if (Ended(child)) return false;
      poll(nullptr, 0, 5);
    }
    return false;
  }

  // Runs, stops the run at the point with the signal, and returns the result.
  TProcessResult RunStopped(const std::string& album, const TStopCase& stop) {
    std::string seen;
    if (stop.Point == TStopPoint::DuringACopy) {
      const pid_t child = Start(Args(album, false));
      const bool caught = StopDuringTheBigCopy(child, Big, seen);
      EXPECT_TRUE(caught) << "waited for the copy of the big picture to be under way; saw " << seen;
      kill(child, stop.Signal);
      kill(child, SIGCONT);
      return Tool.Finish(child);
    }
    // The listing goes into a pipe with room for the arrows' lines only, so
    // the run waits after its first picture, before the big one.
    int pipeEnds[2];
    EXPECT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    EXPECT_EQ(fcntl(pipeEnds[1], F_SETPIPE_SZ, 4096), 4096);
    std::string arrowLines;
    for (const char* arrow : {"left.bmp", "right.bmp"})
      arrowLines += std::string("create ") + arrow + " from " + Program + arrow + "\n";
    const std::string filler(4096 - arrowLines.size(), 'x');
    EXPECT_EQ(write(pipeEnds[1], filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    const pid_t child = Start(Args(album, true), pipeEnds[1]);
    close(pipeEnds[1]);
    EXPECT_TRUE(WaitUntilBlockedWritingOutput(child, seen))
        << "waited for the run to wait on its listing; saw " << seen;
    kill(child, stop.Signal);
    char chunk[4096];
    while (read(pipeEnds[0], chunk, sizeof chunk) > 0) {
    }
    close(pipeEnds[0]);
    return Tool.Finish(child);
  }

  // Every file under an album name is whole: a copy holds its picture's
  // bytes, a page (an earlier run's) its text.
  void ExpectNothingHalfMade(const std::string& album) const {
    for (const auto& entry : fs::directory_iterator(album)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".")) continue;
      if (name == "big.jpg") {
        EXPECT_TRUE(HasBigBytes(entry.path())) << "a part of big.jpg under its name";
      } else if (name == "a.jpg" || name == "c.jpg") {
        EXPECT_EQ(TTempFolder::Read(entry.path()), TTempFolder::Read(Temp / ("pics/" + name))) << name;
      } else if (const int page = PageNumberOf(name); page >= 0 && page < 3) {
        const std::vector<std::string> pictures{"a.jpg", "big.jpg", "c.jpg"};
        EXPECT_EQ(TTempFolder::Read(entry.path()), PageText(page, 3, pictures[static_cast<std::size_t>(page)])) << name;
      } else if (name != "left.bmp" && name != "right.bmp") {
        ADD_FAILURE() << name << " should not be there";
      }
    }
  }

  // The album whole, and nothing else in the folder but its record.
  void ExpectTheWholeAlbum(const std::string& album) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(album)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".velumbra-record", "a.jpg", "big.jpg", "c.jpg", "left.bmp",
                                               "page0.html", "page1.html", "page2.html", "right.bmp"}));
    EXPECT_TRUE(HasBigBytes(album + "/big.jpg"));
    const std::vector<std::string> pictures{"a.jpg", "big.jpg", "c.jpg"};
    for (int n = 0; n < 3; ++n)
      EXPECT_EQ(TTempFolder::Read(album + "/" + PageFileName(n)),
                PageText(n, 3, pictures[static_cast<std::size_t>(n)]));
    EXPECT_EQ(TTempFolder::Read(album + "/a.jpg"), TTempFolder::Read(A));
  }

  const TProcessRunner Tool{ProgramFolder.Install(VELUMBRA_ALBUM_EXE)};
  std::string A, C, Big;
};

TEST_F(InterruptedRun, NothingIsHalfDoneAndTheNextRunFinishes) {
  for (const auto& stop : StopCases) {
    SCOPED_TRACE(stop.What);
    const std::string album = Temp / (std::string("album ") + stop.What);
    fs::create_directory(album);
    if (stop.ReRun) {
      ASSERT_EQ(RunToTheEnd(album).ExitCode, 0);
      SetModified(Big, Modified(Big) + 10);  // a new time: its copy is made again
    }

    const TProcessResult stopped = RunStopped(album, stop);

    if (stop.Signal == SIGKILL) {
      EXPECT_EQ(stopped.ExitCode, -1);
    } else {
      EXPECT_EQ(stopped.ExitCode, 128 + stop.Signal);
      EXPECT_EQ(stopped.Err, std::string("velumbra-album: Stopped (") + strsignal(stop.Signal) + ")\n");
    }
    ExpectNothingHalfMade(album);

    const TProcessResult next = RunToTheEnd(album);
    EXPECT_EQ(next.ExitCode, 0) << next.Err;
    EXPECT_EQ(next.Err, "");
    ExpectTheWholeAlbum(album);
    fs::remove_all(album);
  }
}

// An album with an index, stopped while its thumbnails are being made on
// every core: each thumbnail there is whole, and the next run finishes the
// index.
class InterruptedIndex : public TFaultFixture {
protected:
  void SetUp() override {
    TFaultFixture::SetUp();
    const std::string photo = MakeJpeg(Quadrants(2400, 1800, Red, Green, Blue, Yellow));
    for (int i = 0; i < PhotoCount; ++i) Photos.push_back(Temp.Write("pics/p" + std::to_string(i) + ".jpg", photo));
    Album = Temp.MakeFolder("album");
  }

  std::vector<std::string> Args() const {
    std::vector<std::string> args{"--output", Album, "--index", "--"};
    args.insert(args.end(), Photos.begin(), Photos.end());
    return args;
  }

  pid_t Start() const {
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    return Tool.Start(Args(), setup);
  }

  // Stops the child (SIGSTOP) once it holds a thumbnail open that is being
  // written: an unnamed or temporary file in the thumbnail folder.
  bool StopWhileMakingAThumbnail(pid_t child, std::string& seen) const {
    const std::string thumbs = Album + "/thumbs/";
    const auto until = std::chrono::steady_clock::now() + Deadline;
    while (std::chrono::steady_clock::now() < until) {
      std::error_code gone;
      for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", gone)) {
        std::error_code unreadable;
        const std::string target = fs::read_symlink(fd.path(), unreadable).string();
        if (target.starts_with(thumbs) && (target.ends_with("(deleted)") || target.ends_with(".tmp"))) {
          kill(child, SIGSTOP);
          return true;
        }
      }
      if (waitpid(child, nullptr, WNOHANG | WNOWAIT) == child) {
        seen = "the run ended first";
        return false;
      }
      poll(nullptr, 0, 1);  // paces the polling only
    }
    seen = "no thumbnail open within the deadline";
    return false;
  }

  // Every thumbnail under its name is a whole JPEG of the photo.
  void ExpectWholeThumbnails(std::size_t atLeast) const {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(Album + "/thumbs")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".")) continue;
      ++count;
      const TReadBack thumbnail = ReadBackJpeg(TTempFolder::Read(entry.path()));
      EXPECT_EQ(thumbnail.Pixels.Width, 240) << name;
      EXPECT_EQ(thumbnail.Pixels.Height, 180) << name;
    }
    EXPECT_GE(count, atLeast);
  }

  static constexpr int PhotoCount = 48;
  const TProcessRunner Tool{ProgramFolder.Install(VELUMBRA_ALBUM_EXE)};
  std::vector<std::string> Photos;
  std::string Album;
};

TEST_F(InterruptedIndex, EveryThumbnailIsWholeAndTheNextRunFinishesTheIndex) {
  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove_all(Album);
    fs::create_directory(Album);
    const pid_t child = Start();
    std::string seen;
    ASSERT_TRUE(StopWhileMakingAThumbnail(child, seen)) << seen;
    kill(child, signal);
    kill(child, SIGCONT);
    const TProcessResult stopped = Tool.Finish(child);
    EXPECT_EQ(stopped.ExitCode, signal == SIGKILL ? -1 : 128 + signal) << stopped.Err;
    EXPECT_FALSE(TTempFolder::Exists(Album + "/index.html"));
    ExpectWholeThumbnails(0);

    TProcessSetup setup;
    setup.Folder = Temp.Path();
    const TProcessResult next = Tool.Run(Args(), setup);
    EXPECT_EQ(next.ExitCode, 0) << next.Err;
    ExpectWholeThumbnails(PhotoCount);
    for (const auto& entry : fs::recursive_directory_iterator(Album))
      EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    EXPECT_NE(TTempFolder::Read(Album + "/index.html").find("thumbs/p47.jpg.jpg"), std::string::npos);
  }
}

}  // namespace
