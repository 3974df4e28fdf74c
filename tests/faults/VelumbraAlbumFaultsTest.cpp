// Faults while velumbra-album runs: a disk that fills up, a file size limit, a
// picture deleted and the album folder moved or removed while the album is
// being written. The run must exit with 1 and say why and with which file,
// keep what it wrote before, leave no half file and change no source. To act
// at a known point of the run, the test lets the program's listing fill a
// pipe, so that it waits there; such a run makes one file after another
// (--jobs 1), or the cores would have made the next files already.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include "tests/faults/FaultFixture.h"
#include "tests/faults/SmallDisk.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProcessRunner.h"

namespace {

constexpr std::size_t KiB = 1024;

class VelumbraAlbumFaults : public TFaultFixture {
protected:
  // Starts the program in the test's folder, its standard output going to the
  // descriptor given or captured.
  pid_t Start(const std::vector<std::string>& args, int out = -1) {
    TProcessSetup setup;
    setup.Folder = Temp.Path();
    setup.OutputDescriptor = out;
    return Tool.Start(args, setup);
  }
  TProcessResult Finish(pid_t child) { return Tool.Finish(child); }

  std::vector<std::string> Arguments(const std::string& album, const std::vector<std::string>& pictures,
                                     const char* jobs = nullptr) {
    std::vector<std::string> args{"--output", album, "--title", AlbumTitle, "--author", AlbumAuthor};
    if (jobs != nullptr) args.insert(args.end(), {"--jobs", jobs});
    args.push_back("--");
    args.insert(args.end(), pictures.begin(), pictures.end());
    return args;
  }

  TProcessResult Run(const std::string& album, const std::vector<std::string>& pictures, const char* jobs = nullptr) {
    return Finish(Start(Arguments(album, pictures, jobs)));
  }

  // Runs with --verbose into a pipe that holds just the two arrows' lines, so
  // that the program stops at the line of the first picture, after copying
  // it and before the second. Once it waits there the action runs; then the
  // pipe is drained and the run goes on. Gives up (exit code -2) if the
  // program never gets there.
  TProcessResult RunActingAfterFirstPicture(const std::string& album, const std::vector<std::string>& pictures,
                                            const std::function<void()>& action) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0 || fcntl(pipeEnds[1], F_SETPIPE_SZ, 4096) != 4096) return {-2, "", "no pipe"};
    std::string arrowLines;
    for (const char* arrow : {"left.bmp", "right.bmp"})
      arrowLines += std::string("create ") + arrow + " from " + Program + arrow + "\n";
    const std::string filler(4096 - arrowLines.size(), 'x');
    if (write(pipeEnds[1], filler.data(), filler.size()) != static_cast<ssize_t>(filler.size()))
      return {-2, "", "no fill"};
    auto args = Arguments(album, pictures, "1");
    args.insert(args.begin(), "--verbose");
    const pid_t child = Start(args, pipeEnds[1]);
    close(pipeEnds[1]);
    const bool waiting = WaitUntilBlockedWritingOutput(child);
    if (waiting) action();
    std::string out;
    const bool drained = ReadUntilClosed(pipeEnds[0], out);
    close(pipeEnds[0]);
    if (!drained) kill(child, SIGKILL);
    TProcessResult run = Finish(child);
    if (!drained) run.Err += "<killed: its output still open at the deadline>\n";
    if (!waiting) {
      run.ExitCode = -2;
      run.Err = "<the program never stopped at the first picture's line>\n" + run.Err;
    }
    return run;
  }

  // True once the process sits in a write to its standard output (the
  // kernel's record of its current system call: write is number 1); false
  // when it ends first or the deadline passes.
  static bool WaitUntilBlockedWritingOutput(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeadlineMs);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string call = TTempFolder::Read("/proc/" + std::to_string(child) + "/syscall");
      if (call.starts_with("1 0x1 ")) return true;
      if (waitpid(child, nullptr, WNOHANG | WNOWAIT) == child) return false;
      poll(nullptr, 0, 5);  // paces the looking
    }
    return false;
  }

  const TProcessRunner Tool{ProgramFolder.Install(VELUMBRA_ALBUM_EXE)};
};

TEST_F(VelumbraAlbumFaults, DiskFillsUpWhileCopying) {
  TSmallDisk disk(Temp.MakeFolder("disk"), 64 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string a = Picture("a.jpg", 8000), big = Picture("big.jpg", 200000), c = Picture("c.jpg", 3000);

  // One file after another, so that the big picture is the one that fills
  // the disk: made ahead on another core, it would take the room of another.
  const TProcessResult run = Run(disk.Path(), {a, big, c}, "1");

  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velumbra-album: copying " + big + " to " + disk.Path() +
                         "/big.jpg: Stream write error: No space left on device.\n");
  EXPECT_EQ(FilesIn(disk.Path()), AlbumStart({a}, 0, {}));
}

// Files made on every core take their names in the order of the run: when
// the disk fills up (with the files made ahead, it may be at an arrow), the
// album holds the files before the one that failed, each whole, and nothing
// after it; the message names that one.
TEST_F(VelumbraAlbumFaults, DiskFillsUpWithEveryCoreMakingFiles) {
  TSmallDisk disk(Temp.MakeFolder("disk"), 256 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  std::vector<std::string> sources{Program + "left.bmp", Program + "right.bmp"}, names{"left.bmp", "right.bmp"};
  for (int i = 0; i < 40; ++i) {
    names.push_back("p" + std::to_string(i) + ".jpg");
    sources.push_back(Picture(names.back(), 12000));
  }

  const TProcessResult run = Run(disk.Path(), {sources.begin() + 2, sources.end()}, "8");

  EXPECT_EQ(run.ExitCode, 1);
  const auto files = FilesIn(disk.Path());
  std::size_t named = 0;
  while (named < names.size() && files.count(names[named])) ++named;
  ASSERT_LT(named, names.size());
  EXPECT_EQ(run.Err, "velumbra-album: copying " + sources[named] + " to " + disk.Path() + "/" + names[named] +
                         ": Stream write error: No space left on device.\n");
  std::map<std::string, std::string> expected;
  for (std::size_t i = 0; i < named; ++i) expected[names[i]] = TTempFolder::Read(sources[i]);
  EXPECT_EQ(files, expected);
}

TEST_F(VelumbraAlbumFaults, DiskFillsUpWhileWritingPages) {
  // Four disk pages for the arrows, four for the record and one for each
  // picture leave room for two of the ten album pages; the third is cut.
  TSmallDisk disk(Temp.MakeFolder("disk"), 80 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  std::vector<std::string> pictures, names;
  for (int i = 0; i < 10; ++i) {
    names.push_back("p" + std::to_string(i) + ".jpg");
    pictures.push_back(Picture(names.back(), 2000));
  }

  const TProcessResult run = Run(disk.Path(), pictures);

  EXPECT_EQ(run.ExitCode, 1);
  const auto files = FilesIn(disk.Path());
  int complete = 0;
  while (files.count(PageFileName(complete))) ++complete;
  EXPECT_EQ(run.Err, "velumbra-album: writing " + disk.Path() + "/" + PageFileName(complete) +
                         ": Stream write error: No space left on device.\n");
  EXPECT_EQ(files, AlbumStart(pictures, complete, names));
}

// A disk that fills up while a web copy or a thumbnail is encoded, or while
// a photo is copied without its location, fails the run as a copy or a page
// does (above): naming the file, with the system's reason, and without the
// half file. The pictures are checkerboards, whose JPEGs are far larger than
// the room the disk has left after the arrows.
TEST_F(VelumbraAlbumFaults, DiskFillsUpWhileEncoding) {
  const struct {
    const char* What;
    std::vector<std::string> Options;
    const char* Name;
    std::string Bytes;
    std::string Doing;  // "#" for the picture, "%" for the disk's folder
    std::string Half;   // the file that must not stand
  } cases[] = {
      {"a web copy",
       {"--max-size", "1024", "--quality", "100"},
       "web.jpg",
       MakeJpeg(Checkerboard(1100, 1100)),
       "making a web copy of # as %/web.jpg",
       "web.jpg"},
      {"a thumbnail",
       {"--index", "--thumb-size", "1024"},
       "thumb.png",
       MakePng(Checkerboard(1024, 1024), 8),
       "making a thumbnail of # as %/thumbs/thumb.png.jpg",
       "thumbs/thumb.png.jpg"},
      {"a copy without its location",
       {"--max-size", "1024"},
       "located.jpg",
       MakeJpeg(Checkerboard(1000, 1000), TJpegColour::Rgb, false, {{App1, MakeExif(1, true)}}),
       "copying # without its location to %/located.jpg",
       "located.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TSmallDisk disk(Temp.MakeFolder(std::string("disk for ") + c.What), 64 * KiB);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
    const std::string picture = Temp.Write(std::string("pics/") + c.Name, c.Bytes);
    Sources[picture] = c.Bytes;
    auto args = Arguments(disk.Path(), {picture}, "1");
    args.insert(args.begin(), c.Options.begin(), c.Options.end());

    const TProcessResult run = Finish(Start(args));

    std::string doing = c.Doing;
    doing.replace(doing.find('#'), 1, picture);
    doing.replace(doing.find('%'), 1, disk.Path());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "velumbra-album: " + doing + ": Stream write error: No space left on device.\n");
    EXPECT_FALSE(TTempFolder::Exists(disk.Path() + "/" + c.Half));
  }
}

// A file size limit (ulimit -f) makes the copy fail with a message instead of
// killing the program half way through it. Only the limit is set here, not
// TFileSizeLimit's ignored SIGXFSZ, which the program would inherit: ignoring
// the signal is the program's own job.
TEST_F(VelumbraAlbumFaults, FileSizeLimitIsAWriteError) {
  const std::string a = Picture("a.jpg", 3000), big = Picture("big.jpg", 300000);
  const std::string album = Temp.MakeFolder("album");
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit limit = previous;
  limit.rlim_cur = 100000;
  setrlimit(RLIMIT_FSIZE, &limit);  // inherited by the program
  const pid_t child = Start(Arguments(album, {a, big}));
  setrlimit(RLIMIT_FSIZE, &previous);
  const TProcessResult run = Finish(child);

  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err,
            "velumbra-album: copying " + big + " to " + album + "/big.jpg: Stream write error: File too large.\n");
  EXPECT_EQ(FilesIn(album), AlbumStart({a}, 0, {}));
}

// What happens while the program waits after its first picture, the first
// of three.
struct TMidRunFault {
  const char* What;
  enum { DeleteLastPicture, MoveAlbum, RemoveAlbum } Action;
  int ExitCode;
  const char* Message;  // "%" stands for the album folder, "#" for a picture's folder
};

const TMidRunFault MidRunFaults[] = {
    {"last picture deleted", TMidRunFault::DeleteLastPicture, 1,
     "velumbra-album: copying #/c.jpg to %/c.jpg: Cannot open file #/c.jpg: No such file or directory.\n"},
    {"album folder moved", TMidRunFault::MoveAlbum, 0, ""},
    {"album folder removed", TMidRunFault::RemoveAlbum, 1,
     "velumbra-album: copying #/b.jpg to %/b.jpg: Cannot create file %/b.jpg: No such file or directory.\n"},
};

TEST_F(VelumbraAlbumFaults, FaultsMidRun) {
  for (const auto& fault : MidRunFaults) {
    SCOPED_TRACE(fault.What);
    const std::string album = Temp.MakeFolder(std::string("album ") + fault.What);
    const std::string moved = album + " (moved)";
    const std::string pics = Temp.MakeFolder(std::string("pics/") + fault.What);
    const std::string a = Picture(fault.What + std::string("/a.jpg"), 5000);
    const std::string b = Picture(fault.What + std::string("/b.jpg"), 3000);
    const std::string c = Picture(fault.What + std::string("/c.jpg"), 7000);
    if (fault.Action == TMidRunFault::DeleteLastPicture) Forget(c);

    const TProcessResult run = RunActingAfterFirstPicture(album, {a, b, c}, [&] {
      if (fault.Action == TMidRunFault::DeleteLastPicture) unlink(c.c_str());
      if (fault.Action == TMidRunFault::MoveAlbum) std::filesystem::rename(album, moved);
      if (fault.Action == TMidRunFault::RemoveAlbum) std::filesystem::remove_all(album);
    });

    std::string expected = fault.Message;
    for (std::size_t at; (at = expected.find('%')) != std::string::npos;) expected.replace(at, 1, album);
    for (std::size_t at; (at = expected.find('#')) != std::string::npos;) expected.replace(at, 1, pics);
    EXPECT_EQ(run.ExitCode, fault.ExitCode);
    EXPECT_EQ(run.Err, expected);
    if (fault.Action == TMidRunFault::DeleteLastPicture) {
      EXPECT_EQ(FilesIn(album), AlbumStart({a, b}, 0, {}));
    } else {
      EXPECT_FALSE(TTempFolder::Exists(album)) << "the album folder came back";
    }
    if (fault.Action == TMidRunFault::MoveAlbum) {
      EXPECT_EQ(FilesIn(moved), AlbumStart({a, b, c}, 3, {"a.jpg", "b.jpg", "c.jpg"}));
    }
  }
}

}  // namespace
