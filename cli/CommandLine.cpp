#include "cli/CommandLine.h"

#include <optional>

#include "cli/CliTexts.h"
#include "imaging/Thumbnailer.h"

namespace {

enum class TOption {
  Output,
  Title,
  Author,
  ThumbSize,
  MaxSize,
  Quality,
  From,
  Help,
  Version,
  Null,
  DryRun,
  Clean,
  Verbose,
  Index,
  KeepMetadata,
  Jobs,
  Count
};

struct TOptionName {
  const char* Name;
  TOption Option;
  bool TakesValue;
};

constexpr TOptionName Options[] = {
    {"--output", TOption::Output, true},
    {"--title", TOption::Title, true},
    {"--author", TOption::Author, true},
    {"--from", TOption::From, true},
    {"--help", TOption::Help, false},
    {"--version", TOption::Version, false},
    {"--null", TOption::Null, false},
    {"-0", TOption::Null, false},
    {"--dry-run", TOption::DryRun, false},
    {"--clean", TOption::Clean, false},
    {"--verbose", TOption::Verbose, false},
    {"--index", TOption::Index, false},
    {"--thumb-size", TOption::ThumbSize, true},
    {"--max-size", TOption::MaxSize, true},
    {"--quality", TOption::Quality, true},
    {"--keep-metadata", TOption::KeepMetadata, false},
    {"--jobs", TOption::Jobs, true},
};

// The options that take a number, its range, and where it goes.
struct TNumberOption {
  TOption Option;
  int Minimum;
  int Maximum;
  int TWebOptions::*Value;
};

constexpr TNumberOption NumberOptions[] = {
    {TOption::ThumbSize, MinThumbnailSize, MaxThumbnailSize, &TWebOptions::ThumbnailSize},
    {TOption::MaxSize, MinWebCopySize, MaxWebCopySize, &TWebOptions::MaxSize},
    {TOption::Quality, 1, 100, &TWebOptions::Quality},
};

// An option that means something only beside another.
struct TOptionNeeds {
  TOption Option;
  const char* Name;
  TOption Needed;
  const char* NeededName;
};

constexpr TOptionNeeds OptionNeeds[] = {
    {TOption::ThumbSize, "--thumb-size", TOption::Index, "--index"},
    {TOption::Quality, "--quality", TOption::MaxSize, "--max-size"},
    {TOption::KeepMetadata, "--keep-metadata", TOption::MaxSize, "--max-size"},
};

constexpr int MaxJobs = 1024;

// A whole number in decimal digits within the range.
std::optional<int> ParseNumber(const std::string& text, int minimum, int maximum) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

std::optional<TOptionName> FindOption(const std::string& name) {
  for (const auto& entry : Options) {
    if (name == entry.Name) return entry;
  }
  return std::nullopt;
}

class TParser {
public:
  explicit TParser(const std::vector<std::string>& arguments) : FArguments(arguments) {}

  TCommandLine Parse() {
    while (FIndex < FArguments.size() && FResult.UsageError.empty() && !FResult.Help && !FResult.Version)
      ParseArgument();
    if (FResult.UsageError.empty() && !FResult.Help && !FResult.Version && !Seen(TOption::Output))
      FResult.UsageError = MessageTexts::SCliMissingOutput;
    for (const auto& needs : OptionNeeds)
      if (FResult.UsageError.empty() && Seen(needs.Option) && !Seen(needs.Needed))
        FResult.UsageError = Format(MessageTexts::SCliOptionNeeds, {needs.Name, needs.NeededName});
    return FResult;
  }

private:
  void ParseArgument() {
    const std::string& argument = FArguments[FIndex++];
    if (FOnlyPictures || argument == "-" || !argument.starts_with('-')) {
      FResult.Pictures.push_back(argument);
    } else if (argument == "--") {
      FOnlyPictures = true;
    } else {
      ParseOption(argument);
    }
  }

  void ParseOption(const std::string& argument) {
    const auto equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const auto option = FindOption(name);
    if (!option || (!option->TakesValue && equals != std::string::npos)) {
      FResult.UsageError = Format(MessageTexts::SCliUnknownOption, {argument});
      return;
    }
    if (!option->TakesValue) {
      SetFlag(option->Option);
      return;
    }
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (FIndex < FArguments.size()) {
      value = FArguments[FIndex++];
    }
    if (!value || (option->Option == TOption::Output && value->empty())) {
      FResult.UsageError = Format(MessageTexts::SCliMissingValue, {name});
      return;
    }
    Store(option->Option, name, *value);
  }

  bool& Seen(TOption option) { return FSeen[static_cast<int>(option)]; }

  void SetFlag(TOption option) {
    Seen(option) = true;
    switch (option) {
      case TOption::Help: FResult.Help = true; break;
      case TOption::Version: FResult.Version = true; break;
      case TOption::Null: FResult.NullSeparated = true; break;
      case TOption::DryRun: FResult.DryRun = true; break;
      case TOption::Clean: FResult.Clean = true; break;
      case TOption::Verbose: FResult.Verbose = true; break;
      case TOption::Index: FResult.Web.Index = true; break;
      case TOption::KeepMetadata: FResult.Web.KeepMetadata = true; break;
      default: break;
    }
  }

  void Store(TOption option, const std::string& name, const std::string& value) {
    if (option == TOption::From) {
      FResult.Lists.push_back(value);
      return;
    }
    bool& seen = Seen(option);
    if (seen) {
      FResult.UsageError = Format(MessageTexts::SCliRepeatedOption, {name});
      return;
    }
    seen = true;
    switch (option) {
      case TOption::Output: FResult.Output = value; break;
      case TOption::Title: FResult.Title = value; break;
      case TOption::Author: FResult.Author = value; break;
      default: StoreNumber(option, name, value); break;
    }
  }

  void StoreNumber(TOption option, const std::string& name, const std::string& value) {
    if (option == TOption::Jobs) {
      if (const auto parsed = ParseNumber(value, 1, MaxJobs))
        FResult.Jobs = static_cast<unsigned>(*parsed);
      else
        FResult.UsageError = Format(MessageTexts::SCliNumberRange, {name, "1", std::to_string(MaxJobs), value});
      return;
    }
    for (const auto& number : NumberOptions) {
      if (number.Option != option) continue;
      if (const auto parsed = ParseNumber(value, number.Minimum, number.Maximum))
        FResult.Web.*number.Value = *parsed;
      else
        FResult.UsageError = Format(MessageTexts::SCliNumberRange,
                                    {name, std::to_string(number.Minimum), std::to_string(number.Maximum), value});
    }
  }

  const std::vector<std::string>& FArguments;
  std::size_t FIndex = 0;
  bool FOnlyPictures = false;
  bool FSeen[static_cast<int>(TOption::Count)] = {};
  TCommandLine FResult;
};

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) { return TParser(arguments).Parse(); }
