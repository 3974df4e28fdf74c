#pragma once
// Runs a built program as a child process, the way a user's shell would: in a
// chosen current folder, with added environment variables, standard input
// read from a text, standard output and standard error captured (or standard
// output sent to a file or descriptor of the test's). A child still running
// at the tests' deadline (Deadline.h) is killed, so that a wrong test fails
// instead of hanging, and says so in its standard error.
// One child at a time per runner.
#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// What a child left: its exit code (-1 when a signal ended it), its standard
// output (unless sent elsewhere) and its standard error.
struct TProcessResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// How a child runs; the defaults give the test's own current folder and
// environment, an empty standard input and both outputs captured.
struct TProcessSetup {
  std::string Folder;                    // the child's current folder
  bool FolderGone = false;               // the folder is removed once the child is in it
  std::string Input;                     // what standard input reads
  std::string OutputFile;                // standard output goes to this file ...
  int OutputDescriptor = -1;             // ... or to this open descriptor
  std::vector<std::string> Environment;  // "NAME=value", added or replacing
  rlim_t OpenFiles = 0;                  // the child's limit of open files, soft and hard; 0: the test's
};

// Appends what a child writes to the descriptor (a pipe's or a terminal's
// reading end) until the writing end is closed; false when the deadline
// passes first.
bool ReadUntilClosed(int descriptor, std::string& text);

class TProcessRunner {
public:
  explicit TProcessRunner(std::string program) : FProgram(std::move(program)) {}

  TProcessResult Run(const std::vector<std::string>& args, const TProcessSetup& setup = {}) const;
  // Run in two halves, for a test that acts on the running child.
  pid_t Start(const std::vector<std::string>& args, const TProcessSetup& setup = {}) const;
  TProcessResult Finish(pid_t child) const;
  // Runs with a terminal as standard input, output and error; Out is what
  // the terminal got.
  TProcessResult RunOnTerminal(const std::vector<std::string>& args, const TProcessSetup& setup = {}) const;

  const std::string& Program() const { return FProgram; }

private:
  std::string FProgram;
  TTempFolder FCaptured;  // the child's standard input and captured outputs
};
