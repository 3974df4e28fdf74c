// velumbra-album: writes an album from the command line with the same engine
// as the wizard. Exit status 0 on success, 1 when the album fails, 2 for a
// usage error. It reads no configuration and no environment.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "album/AlbumAssembly.h"
#include "album/TakenAt.h"
#include "album/TreeRun.h"
#include "base/Exceptions.h"
#include "base/FullStop.h"
#include "base/InstallLayout.h"
#include "base/OpenFiles.h"
#include "base/Paths.h"
#include "base/StopRequest.h"
#include "base/StringList.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/PictureList.h"
#include "cli/ProgressLine.h"
#include "cli/RunReport.h"
#include "cli/TerminalText.h"
#include "cli/TreeReport.h"

namespace {

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int ExitSignal = 128;

// The message is escaped already where it holds names.
void Report(const std::string& message) { std::fprintf(stderr, "velumbra-album: %s\n", AddFullStop(message).c_str()); }

int UsageError(const std::string& problem) {
  Report(EscapeControls(problem));
  std::fprintf(stderr, "%s\n%s\n", MessageTexts::SCliUsageLine.data(), MessageTexts::SCliTryHelp.data());
  return ExitUsage;
}

int ShowHelp() {
  std::printf("%s\n\n%s", MessageTexts::SCliUsageLine.data(), MessageTexts::SCliHelp.data());
  return ExitSuccess;
}

int ShowVersion() {
  std::printf("velumbra-album %s\n", VELUMBRA_VERSION);
  return ExitSuccess;
}

// Whatever was printed must have arrived: a full disk or a closed pipe behind
// standard output is a failure, as in the standard tools.
int FinishOutput(int exitCode) {
  if (exitCode > ExitSignal) return exitCode;  // told already
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Report(Format(MessageTexts::SCliOutputError, {std::strerror(errno != 0 ? errno : EIO)}));
    return ExitFailure;
  }
  return exitCode;
}

int ListFailure(const std::string& list, const std::string& message) {
  Report(EscapeControls(Format(MessageTexts::SCliReadingList, {list, message})));
  return ExitFailure;
}

// Reads the --from lists after the pictures given as arguments. Returns the
// exit code of a failure, or -1 when every list was read.
int AddListedPictures(const TCommandLine& commandLine, TPicturePaths& pictures) {
  const auto separator = commandLine.NullSeparated ? TListSeparator::Nul : TListSeparator::LineBreak;
  for (const auto& list : commandLine.Lists) {
    try {
      if (!ReadPictureList(list, separator, pictures)) return UsageError(Format(MessageTexts::SCliNulInList, {list}));
    } catch (const Exception& error) {
      return ListFailure(list, WithSystemReason(error.Message(), error.SystemError()));
    } catch (const std::exception& error) {
      return ListFailure(list, error.what());
    }
  }
  return -1;
}

std::unique_ptr<TProgressLine> ProgressLineIfWanted(bool listFiles) {
  if (!isatty(STDERR_FILENO) || (listFiles && isatty(STDOUT_FILENO))) return nullptr;
  return std::make_unique<TProgressLine>(stderr);
}

// An album folder that is missing or not a folder at all is told as such;
// any other trouble with it shows at the first file the run writes.
int CheckAlbumFolder(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) {
    if (errno != ENOENT) return -1;
    Report(EscapeControls(Format(MessageTexts::SCliNoFolder, {folder})));
    return ExitFailure;
  }
  if (S_ISDIR(info.st_mode)) return -1;
  Report(EscapeControls(Format(MessageTexts::SCliNotAFolder, {folder})));
  return ExitFailure;
}

int WriteAlbum(const TCommandLine& commandLine, TAlbumValues& values) {
  if (const int failure = CheckAlbumFolder(commandLine.Output); failure >= 0) return failure;
  const bool listFiles = commandLine.Verbose || commandLine.DryRun;
  TRunReport report(commandLine.Output, listFiles, ProgressLineIfWanted(listFiles));
  try {
    CheckStop();
    TStringList pageBuffer;
    CreateAlbum(values, pageBuffer, &report,
                {.DryRun = commandLine.DryRun,
                 .Clean = commandLine.Clean,
                 .Web = commandLine.Web,
                 .Workers = commandLine.Jobs,
                 .Adopt = commandLine.Adopt,
                 .Strict = commandLine.Strict});
    if (!commandLine.DryRun) report.Finish();
    return ExitSuccess;
  } catch (const EStopped& stop) {
    report.Abandon();
    Report(stop.Message());
    return ExitSignal + stop.Signal();
  } catch (const Exception& error) {
    report.Abandon();
    Report(report.Failure(error.Message(), error.SystemError()));
    return ExitFailure;
  } catch (const std::exception& error) {
    report.Abandon();
    Report(report.Failure(error.what()));
    return ExitFailure;
  }
}

TAlbumRun RunOf(const TCommandLine& commandLine) {
  return {.DryRun = commandLine.DryRun,
          .Clean = commandLine.Clean,
          .Web = commandLine.Web,
          .Workers = commandLine.Jobs,
          .Adopt = commandLine.Adopt,
          .Strict = commandLine.Strict};
}

int WriteTree(const TCommandLine& commandLine, const std::string& programFolder) {
  if (const int failure = CheckAlbumFolder(commandLine.Output); failure >= 0) return failure;
  if (struct stat info{}; stat(commandLine.Tree.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    Report(EscapeControls(Format(MessageTexts::SCliNoTree, {commandLine.Tree})));
    return ExitFailure;
  }
  if (SameFolder(commandLine.Tree, commandLine.Output))
    return UsageError(Format(MessageTexts::SCliTreeIsOutput, {commandLine.Output}));
  TTreeReport report(commandLine.Verbose || commandLine.DryRun, commandLine.DryRun);
  try {
    CheckStop();
    const TTreeSummary summary = CreateAlbumTree(
        {commandLine.Tree, commandLine.Output, commandLine.Title, commandLine.Author, programFolder, commandLine.Sort},
        RunOf(commandLine), report);
    report.Warnings(summary);
    report.Finish(commandLine.Output, summary);
    return ExitSuccess;
  } catch (const EStopped& stop) {
    Report(stop.Message());
    return ExitSignal + stop.Signal();
  } catch (const Exception& error) {
    Report(report.Failure(error.Message(), error.SystemError()));
    return ExitFailure;
  } catch (const std::exception& error) {
    Report(report.Failure(error.what()));
    return ExitFailure;
  }
}

// A signal to stop is taken at the next point where stopping leaves nothing
// half done: the file being written is given up, the record stays true, and
// the program ends with 128 + the signal. No SA_RESTART, so that a wait for
// input ends at once.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = [](int signal) { RequestStop(signal); };
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(signal, &action, nullptr);
}

int Run(const TCommandLine& commandLine) {
  if (commandLine.Help) return ShowHelp();
  if (commandLine.Version) return ShowVersion();
  if (!commandLine.UsageError.empty()) return UsageError(commandLine.UsageError);
  TAlbumValues values{commandLine.Output, commandLine.Title, commandLine.Author, commandLine.Pictures, ""};
  if (const int failure = AddListedPictures(commandLine, values.Pictures); failure >= 0) return failure;
  values.Pictures.shrink_to_fit();  // a long list grew in steps; the rest is not needed
  try {
    values.ProgramFolder = ArrowFolder(ProgramFolder());
  } catch (const std::exception& error) {
    Report(error.what());
    return ExitFailure;
  }
  if (!commandLine.Tree.empty()) return WriteTree(commandLine, values.ProgramFolder);
  // A modern album's record knows when its pictures were taken.
  if (commandLine.Sort == TPictureOrder::Date && commandLine.Web.Modern())
    SortPictures(values.Pictures, commandLine.Sort, TakenAtKnownIn(values.Folder));
  else
    SortPictures(values.Pictures, commandLine.Sort, [](const std::string& path) { return PictureTakenAt(path); });
  return WriteAlbum(commandLine, values);
}

}  // namespace

int main(int argc, char* argv[]) {
  // A file size limit then makes the write fail with a message instead of
  // killing the program half way through a copy.
  std::signal(SIGXFSZ, SIG_IGN);
  // Many workers keep many files open; the soft limit of a login (often 1024)
  // is raised to the hard one, and the engine sizes the files it keeps in
  // flight from the limit got, whatever it is.
  RaiseOpenFileLimit();
  CatchStopSignals();
  const TCommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const int exitCode = FinishOutput(Run(commandLine));
  // A stopped run may leave a picture's decode to finish on its own thread;
  // the process ends without the destructors of static objects that the
  // decode may still use (the libraries' own among them).
  if (exitCode > ExitSignal) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
  }
  return exitCode;
}
