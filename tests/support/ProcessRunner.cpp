/*
 * Runs a program as a child process and collects its exit code and output, with a deadline on the
 * waiting. Start prepares the argument vectors and capture files, forks and redirects the child's
 * standard descriptors; Finish waits for that child and reads the files back, so it must follow
 * its own Start. RunOnTerminal gives the child a pseudo-terminal instead and reads its output
 * while it runs.
 */
#include "tests/support/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "tests/support/Deadline.h"

extern char** environ;

namespace {

// The argument and environment vectors, made before the fork: the child of a
// process with threads may only make async-signal-safe calls.
class TExecVectors {
public:
  // The vectors hold bare pointers into the program string, this object's own strings and environ.
  // All must stay in place until execve, and a copy of the object would still point into the
  // original.
  TExecVectors(const std::string& program, const std::vector<std::string>& args, const TProcessSetup& setup)
      : FArgs(args), FEnvironment(setup.Environment) {
    FArgv.push_back(const_cast<char*>(program.c_str()));
    for (std::string& arg : FArgs) FArgv.push_back(arg.data());
    FArgv.push_back(nullptr);
    for (char** variable = environ; *variable; ++variable)
      if (!Replaced(*variable)) FEnvp.push_back(*variable);
    for (std::string& variable : FEnvironment) FEnvp.push_back(variable.data());
    FEnvp.push_back(nullptr);
  }
  char* const* Argv() const { return FArgv.data(); }
  char* const* Envp() const { return FEnvp.data(); }

private:
  bool Replaced(const std::string& variable) const {
    // The name keeps its equals sign, so an added "PATH=/x" replaces "PATH=/bin" but not
    // "PATHEXT=y".
    const std::string name = variable.substr(0, variable.find('=') + 1);
    for (const std::string& added : FEnvironment)
      if (added.starts_with(name)) return true;
    return false;
  }

  std::vector<std::string> FArgs, FEnvironment;
  std::vector<char*> FArgv, FEnvp;
};

// In the child: enters the folder (removing it when asked), takes its limit
// of open files, then runs the program. 126 tells that the folder or the
// limit failed, 127 that the program did.
[[noreturn]] void Exec(const std::string& program, const TExecVectors& vectors, const TProcessSetup& setup) {
  if (setup.OpenFiles != 0) {
    const rlimit limit{setup.OpenFiles, setup.OpenFiles};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
  }
  if (!setup.Folder.empty()) {
    if (chdir(setup.Folder.c_str()) != 0) _exit(126);
    if (setup.FolderGone && rmdir(setup.Folder.c_str()) != 0) _exit(126);
  }
  // Runs after the chdir, so a relative program path is resolved from the new folder; execve does
  // not search PATH.
  execve(program.c_str(), vectors.Argv(), vectors.Envp());
  _exit(127);
}

// Waits for the child to end, killing it once the deadline has passed;
// false when it had to be killed.
bool WaitForExit(pid_t child, int& exitCode) {
  bool ended = true;
  // A pidfd turns readable when the child ends, which lets poll wait with a timeout and leaves the
  // exit status for waitpid.
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (handle >= 0) {
    pollfd ending{handle, POLLIN, 0};
    int ready = 0;
    while ((ready = poll(&ending, 1, DeadlineMs)) < 0 && errno == EINTR) {
    }
    ended = ready != 0;
    if (!ended) kill(child, SIGKILL);
    close(handle);
  }
  int status = 0;
  // A killed child is reaped here too, so it does not stay behind as a zombie.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal, the SIGKILL above included, has no exit status and reports -1.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ended;
}

}  // namespace

bool ReadUntilClosed(int descriptor, std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeadlineMs);
  char chunk[4096];
  for (;;) {
    // Worked out anew each round, so the deadline covers the whole read and not each chunk: after
    // 59 of 60 seconds, poll gets 1000 ms. The clamp to 0 matters because a negative timeout makes
    // poll wait forever.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd output{descriptor, POLLIN, 0};
    const int ready = poll(&output, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    const ssize_t done = ready > 0 ? read(descriptor, chunk, sizeof chunk) : -1;
    if (done < 0 && errno == EINTR) continue;
    // Errors count as closed as well: on Linux, reading a terminal whose other side is gone fails
    // with EIO instead of returning 0.
    if (done <= 0) return true;
    text.append(chunk, static_cast<std::size_t>(done));
  }
}

TProcessResult TProcessRunner::Run(const std::vector<std::string>& args, const TProcessSetup& setup) const {
  return Finish(Start(args, setup));
}

pid_t TProcessRunner::Start(const std::vector<std::string>& args, const TProcessSetup& setup) const {
  // The names are fixed and Finish reads the same ones, so a second Start before Finish would mix
  // two children's output. Files, unlike pipes, never fill up and block a child nobody is reading
  // from.
  const std::string in = FCaptured.Write("stdin", setup.Input);
  const std::string out = FCaptured.Write("stdout", "");
  const std::string err = FCaptured.Write("stderr", "");
  const std::string& outFile = setup.OutputFile.empty() ? out : setup.OutputFile;
  const TExecVectors vectors(FProgram, args, setup);
  const pid_t child = fork();
  if (child == 0) {
    // dup2 leaves close-on-exec off on the copies, so 0, 1 and 2 survive execve while the
    // descriptors opened here close. For stdout a given descriptor wins over a file.
    dup2(open(in.c_str(), O_RDONLY | O_CLOEXEC), 0);
    dup2(setup.OutputDescriptor >= 0 ? setup.OutputDescriptor
                                     : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644),
         1);
    dup2(open(err.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC), 2);
    Exec(FProgram, vectors, setup);
  }
  return child;
}

TProcessResult TProcessRunner::Finish(pid_t child) const {
  TProcessResult result;
  // Has to return before the wait: waitpid with -1 would reap any child of this process.
  if (child < 0) return {-1, "", "<no child: fork failed>\n"};
  const bool ended = WaitForExit(child, result.ExitCode);
  result.Out = TTempFolder::Read(FCaptured / "stdout");
  result.Err = TTempFolder::Read(FCaptured / "stderr");
  if (!ended) result.Err += "<killed: still running after " + std::to_string(DeadlineMs / 1000) + " s>\n";
  return result;
}

TProcessResult TProcessRunner::RunOnTerminal(const std::vector<std::string>& args, const TProcessSetup& setup) const {
  const TExecVectors vectors(FProgram, args, setup);
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) Exec(FProgram, vectors, setup);
  TProcessResult result;
  if (child < 0) return {-1, "", "<no child: forkpty failed>\n"};
  // Reads before waiting for the exit, since a terminal buffers little and a child with more to
  // write would block. Stdout and stderr arrive together in Out.
  if (!ReadUntilClosed(terminal, result.Out)) {
    kill(child, SIGKILL);
    result.Out += "<killed: still writing after " + std::to_string(DeadlineMs / 1000) + " s>\n";
  }
  close(terminal);
  WaitForExit(child, result.ExitCode);
  return result;
}
