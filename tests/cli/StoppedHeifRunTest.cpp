// Ctrl-C during a HEIC picture's decode, which libheif cannot interrupt: the
// run ends at once with 128 + 2, the web copy unnamed and no temporary file
// left, the decode left to its thread as the process exits.
#include <poll.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "base/NewFile.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

// The decode thread names itself so.
bool DecodeThreadRunning(pid_t child) {
  std::error_code gone;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/task", gone))
    if (TTempFolder::Read(task.path() / "comm") == "heif decode\n") return true;
  return false;
}

bool WaitForTheDecode(pid_t child) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeadlineMs);
  while (std::chrono::steady_clock::now() < until) {
    if (DecodeThreadRunning(child)) return true;
    if (waitpid(child, nullptr, WNOHANG | WNOWAIT) == child) return false;
    poll(nullptr, 0, 1);  // paces the polling only
  }
  return false;
}

TEST(StoppedHeifRun, CtrlCDuringTheDecodeEndsTheRunWithNothingNamed) {
  TTempFolder temp;
  temp.MakeFolder("album");
  // 12 MP of noise: its decode lasts long after the stop is seen.
  const std::string make = "cd '" + temp.Path() +
                           "' && convert -size 4000x3000 xc:gray +noise Random in.png && "
                           "heif-enc -q 30 -p preset=ultrafast in.png -o big.heic >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  const TProgramFolder program(temp);
  const TProcessRunner tool(program.Install(VELUMBRA_ALBUM_EXE));
  TProcessSetup setup;
  setup.Folder = temp.Path();
  const pid_t child = tool.Start({"--output", "album", "--max-size", "1024", "--jobs", "1", "big.heic"}, setup);
  const bool decoding = WaitForTheDecode(child);
  kill(child, SIGINT);
  const TProcessResult run = tool.Finish(child);
  ASSERT_TRUE(decoding) << "waited for the decode thread; " << run.Err;
  EXPECT_EQ(run.ExitCode, 128 + SIGINT);
  EXPECT_NE(run.Err.find("velumbra-album: Stopped (Interrupt)"), std::string::npos) << run.Err;
  const std::set<std::string> allowed = {".velumbra-record", "left.bmp", "right.bmp"};
  for (const auto& entry : std::filesystem::directory_iterator(temp / "album")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(allowed.contains(name)) << name;
    EXPECT_FALSE(TNewFile::IsTemporaryName(name)) << name;
  }
}

}  // namespace
