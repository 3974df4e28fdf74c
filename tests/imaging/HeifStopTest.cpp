// libheif cannot be told to stop, so a HEIC picture is decoded on a thread of
// its own: a stop request ends the decoding at once while that thread goes on
// decoding, left to finish on its own. The picture, 12 MP of noise, takes
// far longer to decode than a stop takes to be seen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "base/FileHandle.h"
#include "base/StopRequest.h"
#include "imaging/Thumbnailer.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempFolder.h"

namespace {

// The decode thread names itself so.
bool DecodeThreadRunning() {
  std::error_code gone;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", gone))
    if (TTempFolder::Read(task.path() / "comm") == "heif decode\n") return true;
  return false;
}

void RequestStopOnceTheDecodeRuns() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeadlineMs);
  while (!DecodeThreadRunning() && std::chrono::steady_clock::now() < until) poll(nullptr, 0, 1);
  RequestStop(SIGINT);
}

// Exit codes of the child.
constexpr int StoppedWhileDecoding = 42, StoppedAfterTheDecode = 4, NotStopped = 1, OtherFailure = 3;

TEST(HeifStop, AStopEndsTheDecodingWhileLibheifStillDecodes) {
  TTempFolder temp;
  const std::string make = "cd '" + temp.Path() +
                           "' && convert -size 4000x3000 xc:gray +noise Random in.png && "
                           "heif-enc -q 30 -p preset=ultrafast in.png -o big.heic >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  const TFileHandle source(open((temp / "big.heic").c_str(), O_RDONLY | O_CLOEXEC));
  const TFileHandle thumbnail(open((temp / "thumbnail").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600));
  ASSERT_GE(source.Get(), 0);
  ASSERT_GE(thumbnail.Get(), 0);
  // The stop request stays the child's own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::thread stopper(RequestStopOnceTheDecodeRuns);
    int code = NotStopped;
    try {
      WriteThumbnail(source.Get(), thumbnail.Get(), 64);
    } catch (const EStopped& e) {
      code = e.Signal() == SIGINT && DecodeThreadRunning() ? StoppedWhileDecoding : StoppedAfterTheDecode;
    } catch (...) {
      code = OtherFailure;
    }
    stopper.join();
    _exit(code);  // with the decode still running
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), StoppedWhileDecoding);
  EXPECT_EQ(TTempFolder::Read(temp / "thumbnail"), "");
}

}  // namespace
