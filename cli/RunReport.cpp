#include "cli/RunReport.h"

#include <cstring>

#include "base/FullStop.h"
#include "base/Paths.h"
#include "cli/CliTexts.h"
#include "cli/TerminalText.h"

namespace {

struct TActionWords {
  TFileAction Action;
  const char* Verb;
  const char* Reason;  // nullptr for none
};

constexpr TActionWords ActionWords[] = {
    {TFileAction::Create, "create", nullptr},
    {TFileAction::Replace, "replace", nullptr},
    {TFileAction::Keep, "keep", "unchanged since it was copied"},
    {TFileAction::Identical, "keep", "same bytes"},
    {TFileAction::InPlace, "skip", "already in the album folder"},
    {TFileAction::Repeat, "skip", "listed before"},
    {TFileAction::Remove, "remove", "beyond the last page"},
};

const TActionWords& WordsFor(TFileAction action) {
  for (const auto& words : ActionWords)
    if (words.Action == action) return words;
  return ActionWords[0];
}

}  // namespace

std::string FileLine(const TAlbumFile& file) {
  const auto& words = WordsFor(file.Action);
  std::string line = std::string(words.Verb) + " " + std::string(file.Name);
  if (!file.Source.empty()) line += " from " + std::string(file.Source);
  if (words.Reason != nullptr) line += std::string(" (") + words.Reason + ")";
  return EscapeControls(line);
}

TRunReport::TRunReport(std::string folder, bool listFiles, std::unique_ptr<TProgressLine> progressLine)
    : FFolder(std::move(folder)), FListFiles(listFiles), FProgressLine(std::move(progressLine)) {}

std::string TRunReport::InFolder(std::string_view name) const {
  return IncludeTrailingPathDelimiter(FFolder) + std::string(name);
}

void TRunReport::FileStarted(const TAlbumFile& file) {
  const std::string target = InFolder(file.Name);
  if (file.Action == TFileAction::Remove) {
    FDoing = Format(MessageTexts::SCliRemovingFile, {target});
  } else if (file.Kind == TFileKind::Page) {
    FDoing = Format(MessageTexts::SCliWritingFile, {target});
  } else {
    FDoing = Format(MessageTexts::SCliCopyingFile, {std::string(file.Source), target});
  }
}

void TRunReport::FileDone(const TAlbumFile& file) {
  FDoing.clear();
  if (!FListFiles) return;
  std::printf("%s\n", FileLine(file).c_str());
  std::fflush(stdout);
}

void TRunReport::PictureCopied(int copied, int total) {
  if (FProgressLine) FProgressLine->PictureCopied(copied, total);
}

void TRunReport::PageWritten(int written, int total) {
  if (FProgressLine) FProgressLine->PageWritten(written, total);
}

void TRunReport::Warning(const std::string& message) {
  if (FProgressLine) FProgressLine->Abandon();
  const std::string line = Format(MessageTexts::SCliWarning, {message});
  std::fprintf(stderr, "velumbra-album: %s\n", AddFullStop(EscapeControls(line)).c_str());
}

void TRunReport::NameTaken(std::string_view picture, std::string_view taken, std::string_view used) {
  if (FProgressLine) FProgressLine->Abandon();
  const std::string line = Format(MessageTexts::SCliNameTaken, {InFolder(taken), picture, InFolder(used)});
  std::fprintf(stderr, "velumbra-album: %s\n", AddFullStop(EscapeControls(line)).c_str());
}

void TRunReport::StaleCopy(std::string_view name) {
  if (FProgressLine) FProgressLine->Abandon();
  const std::string line = Format(MessageTexts::SCliStaleCopy, {InFolder(name)});
  std::fprintf(stderr, "velumbra-album: %s\n", AddFullStop(EscapeControls(line)).c_str());
}

// The system's reason goes after the message unless the message gives it.
std::string TRunReport::Failure(const std::string& message, int systemError) const {
  std::string text = FDoing.empty() ? message : FDoing + ": " + message;
  if (systemError != 0) {
    const std::string reason = std::strerror(systemError);
    if (!message.ends_with(reason)) text += ": " + reason;
  }
  return EscapeControls(text);
}

void TRunReport::Finish() {
  if (FProgressLine) FProgressLine->Finish(EscapeControls(FFolder));
}

void TRunReport::Abandon() {
  if (FProgressLine) FProgressLine->Abandon();
}
