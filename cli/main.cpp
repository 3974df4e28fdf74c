// velumbra-album: writes an album from the command line with the same engine
// as the wizard. Exit status 0 on success, 1 when the album fails, 2 for a
// usage error. It reads no configuration and no environment.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "AlbumAssembly.h"
#include "CommandLine.h"
#include "Exceptions.h"
#include "FullStop.h"
#include "MessageTexts.h"
#include "Paths.h"
#include "ProgressLine.h"
#include "StringList.h"

namespace {

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void Report(const std::string& message) {
  std::fprintf(stderr, "velumbra-album: %s\n", AddFullStop(message).c_str());
}

int UsageError(const std::string& problem) {
  Report(problem);
  std::fprintf(stderr, "%s\n%s\n", MessageTexts::SCliUsageLine.data(), MessageTexts::SCliTryHelp.data());
  return ExitUsage;
}

int ShowHelp() {
  std::printf("%s\n\n%s", MessageTexts::SCliUsageLine.data(), MessageTexts::SCliHelp.data());
  return ExitSuccess;
}

std::string ReadStandardInput() {
  std::string text;
  char chunk[65536];
  for (;;) {
    const std::size_t done = std::fread(chunk, 1, sizeof chunk, stdin);
    text.append(chunk, done);
    if (done < sizeof chunk) break;
  }
  if (std::ferror(stdin)) throw EReadError(std::string(MessageTexts::SReadError));
  return text;
}

// Picture paths of one list, one per line; blank lines are skipped.
void AddListedPictures(const std::string& list, std::vector<std::string>& pictures) {
  TStringList lines;
  if (list == "-") {
    lines.SetText(ReadStandardInput());
  } else {
    lines.LoadFromFile(list);
  }
  for (int i = 0; i < lines.Count(); ++i) {
    if (!lines[i].empty()) pictures.push_back(lines[i]);
  }
}

TAlbumValues AlbumValues(const TCommandLine& commandLine) {
  TAlbumValues values{commandLine.Output, commandLine.Title, commandLine.Author, commandLine.Pictures,
                      ProgramFolder()};
  for (const auto& list : commandLine.Lists) AddListedPictures(list, values.Pictures);
  return values;
}

int WriteAlbum(const TCommandLine& commandLine) {
  std::unique_ptr<TProgressLine> progress;
  if (isatty(STDERR_FILENO)) progress = std::make_unique<TProgressLine>(stderr);
  try {
    TStringList pageBuffer;
    CreateAlbum(AlbumValues(commandLine), pageBuffer, progress.get());
    if (progress) progress->Finish(commandLine.Output);
    return ExitSuccess;
  } catch (const std::exception& error) {
    if (progress) progress->Abandon();
    Report(error.what());
    return ExitFailure;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  const TCommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.Help) return ShowHelp();
  if (!commandLine.UsageError.empty()) return UsageError(commandLine.UsageError);
  return WriteAlbum(commandLine);
}
