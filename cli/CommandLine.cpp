#include "CommandLine.h"

#include <optional>

#include "MessageTexts.h"

namespace {

enum class TOption { Output, Title, Author, From, Help };

struct TOptionName {
  const char* Name;
  TOption Option;
};

constexpr TOptionName Options[] = {
    {"--output", TOption::Output}, {"--title", TOption::Title}, {"--author", TOption::Author},
    {"--from", TOption::From},     {"--help", TOption::Help},
};

std::optional<TOption> FindOption(const std::string& name) {
  for (const auto& entry : Options) {
    if (name == entry.Name) return entry.Option;
  }
  return std::nullopt;
}

class TParser {
public:
  explicit TParser(const std::vector<std::string>& arguments) : FArguments(arguments) {}

  TCommandLine Parse() {
    while (FIndex < FArguments.size() && FResult.UsageError.empty() && !FResult.Help) ParseArgument();
    if (FResult.UsageError.empty() && !FResult.Help && !FSeen[static_cast<int>(TOption::Output)])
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
    if (!option || (*option == TOption::Help && equals != std::string::npos)) {
      FResult.UsageError = Format(MessageTexts::SCliUnknownOption, {argument});
      return;
    }
    if (*option == TOption::Help) {
      FResult.Help = true;
      return;
    }
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (FIndex < FArguments.size()) {
      value = FArguments[FIndex++];
    }
    if (!value || (*option == TOption::Output && value->empty())) {
      FResult.UsageError = Format(MessageTexts::SCliMissingValue, {name});
      return;
    }
    Store(*option, name, *value);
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
  bool FSeen[5] = {};
  TCommandLine FResult;
};

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) { return TParser(arguments).Parse(); }
