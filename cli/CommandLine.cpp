#include "cli/CommandLine.h"

#include <optional>

#include "cli/CliTexts.h"

namespace {

enum class TOption { Output, Title, Author, From, Help, Version, Null, DryRun, Clean, Verbose };

struct TOptionName {
  const char* Name;
  TOption Option;
  bool TakesValue;
};

constexpr TOptionName Options[] = {
    {"--output", TOption::Output, true}, {"--title", TOption::Title, true},      {"--author", TOption::Author, true},
    {"--from", TOption::From, true},     {"--help", TOption::Help, false},       {"--version", TOption::Version, false},
    {"--null", TOption::Null, false},    {"-0", TOption::Null, false},           {"--dry-run", TOption::DryRun, false},
    {"--clean", TOption::Clean, false},  {"--verbose", TOption::Verbose, false},
};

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
    if (FResult.UsageError.empty() && !FResult.Help && !FResult.Version && !FSeen[static_cast<int>(TOption::Output)])
      FResult.UsageError = MessageTexts::SCliMissingOutput;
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

  void SetFlag(TOption option) {
    switch (option) {
      case TOption::Help: FResult.Help = true; break;
      case TOption::Version: FResult.Version = true; break;
      case TOption::Null: FResult.NullSeparated = true; break;
      case TOption::DryRun: FResult.DryRun = true; break;
      case TOption::Clean: FResult.Clean = true; break;
      case TOption::Verbose: FResult.Verbose = true; break;
      default: break;
    }
  }

  void Store(TOption option, const std::string& name, const std::string& value) {
    if (option == TOption::From) {
      FResult.Lists.push_back(value);
      return;
    }
    bool& seen = FSeen[static_cast<int>(option)];
    if (seen) {
      FResult.UsageError = Format(MessageTexts::SCliRepeatedOption, {name});
      return;
    }
    seen = true;
    switch (option) {
      case TOption::Output: FResult.Output = value; break;
      case TOption::Title: FResult.Title = value; break;
      case TOption::Author: FResult.Author = value; break;
      default: break;
    }
  }

  const std::vector<std::string>& FArguments;
  std::size_t FIndex = 0;
  bool FOnlyPictures = false;
  bool FSeen[4] = {};
  TCommandLine FResult;
};

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) { return TParser(arguments).Parse(); }
