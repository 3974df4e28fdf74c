// Faults while velumbra-album runs: a disk that fills up, a picture deleted
// and the album folder moved or removed while the album is being written. The
// run must exit with 1 and say why, keep what it wrote before and change no
// source. A named pipe among the pictures lets the test act at a known point
// of the run: the program blocks on it after copying what comes before it.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "FaultFixture.h"
#include "SmallDisk.h"

namespace {

constexpr std::size_t KiB = 1024;

struct TRun {
  int ExitCode = -1;
  std::string Err;
};

class VelumbraAlbumFaults : public TFaultFixture {
protected:
  void SetUp() override {
    TFaultFixture::SetUp();
    Executable = Program + "velumbra-album";
    std::filesystem::copy_file(VELUMBRA_ALBUM_EXE, Executable);
  }

  pid_t Start(const std::vector<std::string>& args) {
    const std::string err = Temp / ".stderr";
    const pid_t child = fork();
    if (child == 0) {
      dup2(open("/dev/null", O_RDONLY), 0);
      dup2(open("/dev/null", O_WRONLY), 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      if (chdir(Temp.Path().c_str()) != 0) _exit(126);
      std::vector<char*> argv{Executable.data()};
      std::vector<std::string> copies = args;
      for (auto& arg : copies) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(Executable.c_str(), argv.data());
      _exit(127);
    }
    return child;
  }

  TRun Finish(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TTempFolder::Read(Temp / ".stderr")};
  }

  std::vector<std::string> Arguments(const std::string& album, const std::vector<std::string>& pictures) {
    std::vector<std::string> args{"--output", album, "--title", AlbumTitle, "--author", AlbumAuthor, "--"};
    args.insert(args.end(), pictures.begin(), pictures.end());
    return args;
  }

  TRun Run(const std::string& album, const std::vector<std::string>& pictures) {
    return Finish(Start(Arguments(album, pictures)));
  }

  // Runs with the named pipe among the pictures. Once the program has opened
  // the pipe and created its copy, it waits for the pipe's bytes: then the
  // action runs, the bytes go through and the pipe is closed. Gives up (exit
  // code -2) if the program ends before that point.
  TRun RunActingAtPipe(const std::string& album, const std::vector<std::string>& pictures, const std::string& pipe,
                       const std::string& bytes, const std::function<void()>& action) {
    const pid_t child = Start(Arguments(album, pictures));
    const std::string copy = album + "/" + std::filesystem::path(pipe).filename().string();
    int writer = -1;
    auto waiting = [&] {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) return false;
      poll(nullptr, 0, 5);
      return true;
    };
    while ((writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO)
      if (!waiting()) return {-2, TTempFolder::Read(Temp / ".stderr")};
    while (!TTempFolder::Exists(copy)) {
      if (waiting()) continue;
      close(writer);
      return {-2, TTempFolder::Read(Temp / ".stderr")};
    }
    action();
    fcntl(writer, F_SETFL, 0);
    const bool written = write(writer, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(writer);
    EXPECT_TRUE(written);
    return Finish(child);
  }

  std::string Executable;
};

TEST_F(VelumbraAlbumFaults, DiskFillsUpWhileCopying) {
  TSmallDisk disk(Temp.MakeFolder("disk"), 64 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string a = Picture("a.jpg", 8000), big = Picture("big.jpg", 200000), c = Picture("c.jpg", 3000);

  const TRun run = Run(disk.Path(), {a, big, c});

  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velumbra-album: Stream write error.\n");
  auto files = FilesIn(disk.Path());
  ASSERT_EQ(files.count("big.jpg"), 1u);
  EXPECT_LT(files["big.jpg"].size(), Sources[big].size());
  files.erase("big.jpg");
  EXPECT_EQ(files, AlbumStart({a}, 0, {}));
}

TEST_F(VelumbraAlbumFaults, DiskFillsUpWhileWritingPages) {
  // Four disk pages for the arrows and one for each picture leave room for
  // two of the ten album pages; the third is cut.
  TSmallDisk disk(Temp.MakeFolder("disk"), 64 * KiB);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  std::vector<std::string> pictures, names;
  for (int i = 0; i < 10; ++i) {
    names.push_back("p" + std::to_string(i) + ".jpg");
    pictures.push_back(Picture(names.back(), 2000));
  }

  const TRun run = Run(disk.Path(), pictures);

  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velumbra-album: Stream write error.\n");
  auto files = FilesIn(disk.Path());
  int complete = 0;
  while (files.count(PageFileName(complete + 1))) ++complete;
  ASSERT_EQ(files.count(PageFileName(complete)), 1u);
  const std::string whole = PageText(complete, 10, names[static_cast<std::size_t>(complete)]);
  EXPECT_LT(files[PageFileName(complete)].size(), whole.size());
  files.erase(PageFileName(complete));
  EXPECT_EQ(files, AlbumStart(pictures, complete, names));
}

// What happens while the program waits at the pipe, the second of three
// pictures.
struct TMidRunFault {
  const char* What;
  enum { DeleteLastPicture, MoveAlbum, RemoveAlbum } Action;
  const char* Message;  // "%" stands for the album folder, "#" for the last picture
};

const TMidRunFault MidRunFaults[] = {
    {"last picture deleted", TMidRunFault::DeleteLastPicture, "velumbra-album: Cannot open file #.\n"},
    {"album folder moved", TMidRunFault::MoveAlbum, "velumbra-album: Cannot create file %/c.jpg.\n"},
    {"album folder removed", TMidRunFault::RemoveAlbum, "velumbra-album: Cannot create file %/c.jpg.\n"},
};

TEST_F(VelumbraAlbumFaults, FaultsMidRun) {
  for (const auto& fault : MidRunFaults) {
    SCOPED_TRACE(fault.What);
    const std::string album = Temp.MakeFolder(std::string("album ") + fault.What);
    const std::string moved = album + " (moved)";
    Temp.MakeFolder(std::string("pics/") + fault.What);
    const std::string a = Picture(fault.What + std::string("/a.jpg"), 5000);
    const std::string c = Picture(fault.What + std::string("/c.jpg"), 7000);
    const std::string pipe = Temp / (std::string("pics/") + fault.What + "/b.jpg");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string piped = PatternBytes(3000, 99);
    if (fault.Action == TMidRunFault::DeleteLastPicture) Forget(c);

    const TRun run = RunActingAtPipe(album, {a, pipe, c}, pipe, piped, [&] {
      if (fault.Action == TMidRunFault::DeleteLastPicture) unlink(c.c_str());
      if (fault.Action == TMidRunFault::MoveAlbum) std::filesystem::rename(album, moved);
      if (fault.Action == TMidRunFault::RemoveAlbum) std::filesystem::remove_all(album);
    });

    std::string expected = fault.Message;
    if (const auto at = expected.find('%'); at != std::string::npos) expected.replace(at, 1, album);
    if (const auto at = expected.find('#'); at != std::string::npos) expected.replace(at, 1, c);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, expected);
    auto start = AlbumStart({a}, 0, {});
    start["b.jpg"] = piped;
    if (fault.Action == TMidRunFault::DeleteLastPicture) {
      EXPECT_EQ(FilesIn(album), start);
    } else {
      EXPECT_FALSE(TTempFolder::Exists(album)) << "the album folder came back";
    }
    if (fault.Action == TMidRunFault::MoveAlbum) {
      EXPECT_EQ(FilesIn(moved), start);
    }
  }
}

}  // namespace
