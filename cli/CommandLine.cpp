#include "cli/CommandLine.h"

#include <getopt.h>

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
  Adopt,
  Verbose,
  Index,
  KeepMetadata,
  Jobs,
  Strict,
  Theme,
  Sort,
  Tree,
  Count
};

// getopt_long returns the code of a long option; the codes lie above every
// byte, so that none is taken for "-0", a picture (1), '?' or ':'.
constexpr int FirstOptionCode = 256;
constexpr int OptionCode(TOption option) { return FirstOptionCode + static_cast<int>(option); }

const option LongOptions[] = {
    {"output", required_argument, nullptr, OptionCode(TOption::Output)},
    {"title", required_argument, nullptr, OptionCode(TOption::Title)},
    {"author", required_argument, nullptr, OptionCode(TOption::Author)},
    {"from", required_argument, nullptr, OptionCode(TOption::From)},
    {"help", no_argument, nullptr, OptionCode(TOption::Help)},
    {"version", no_argument, nullptr, OptionCode(TOption::Version)},
    {"null", no_argument, nullptr, OptionCode(TOption::Null)},
    {"dry-run", no_argument, nullptr, OptionCode(TOption::DryRun)},
    {"clean", no_argument, nullptr, OptionCode(TOption::Clean)},
    {"adopt", no_argument, nullptr, OptionCode(TOption::Adopt)},
    {"verbose", no_argument, nullptr, OptionCode(TOption::Verbose)},
    {"index", no_argument, nullptr, OptionCode(TOption::Index)},
    {"thumb-size", required_argument, nullptr, OptionCode(TOption::ThumbSize)},
    {"max-size", required_argument, nullptr, OptionCode(TOption::MaxSize)},
    {"quality", required_argument, nullptr, OptionCode(TOption::Quality)},
    {"keep-metadata", no_argument, nullptr, OptionCode(TOption::KeepMetadata)},
    {"jobs", required_argument, nullptr, OptionCode(TOption::Jobs)},
    {"strict", no_argument, nullptr, OptionCode(TOption::Strict)},
    {"theme", required_argument, nullptr, OptionCode(TOption::Theme)},
    {"sort", required_argument, nullptr, OptionCode(TOption::Sort)},
    {"tree", required_argument, nullptr, OptionCode(TOption::Tree)},
    {nullptr, 0, nullptr, 0},
};

// The leading '-' hands back each picture in its place as code 1, also when
// POSIXLY_CORRECT would stop the options at the first picture; the ':' tells
// a missing value from an unknown option. "-0" is the one short option.
constexpr const char* ShortOptions = "-:0";
constexpr int PictureCode = 1;
constexpr int MissingValueCode = ':';
constexpr int NullCode = '0';

constexpr int MaxJobs = 1024;

// The options that take a number, its range, and where it goes.
struct TNumberOption {
  TOption Option;
  int Minimum;
  int Maximum;
  void (*Store)(TCommandLine& result, int value);
};

constexpr TNumberOption NumberOptions[] = {
    {TOption::ThumbSize, MinThumbnailSize, MaxThumbnailSize,
     [](TCommandLine& result, int value) { result.Web.ThumbnailSize = value; }},
    {TOption::MaxSize, MinWebCopySize, MaxWebCopySize,
     [](TCommandLine& result, int value) { result.Web.MaxSize = value; }},
    {TOption::Quality, 1, 100, [](TCommandLine& result, int value) { result.Web.Quality = value; }},
    {TOption::Jobs, 1, MaxJobs, [](TCommandLine& result, int value) { result.Jobs = static_cast<unsigned>(value); }},
};

// An option that means something only beside another, or in the modern album.
struct TOptionNeeds {
  TOption Option;
  const char* Name;
  TOption Needed;
  const char* NeededName;
  bool ModernWill;
};

constexpr TOptionNeeds OptionNeeds[] = {
    {TOption::ThumbSize, "--thumb-size", TOption::Index, "--index", true},
    {TOption::Quality, "--quality", TOption::MaxSize, "--max-size", false},
    {TOption::KeepMetadata, "--keep-metadata", TOption::MaxSize, "--max-size", true},
};

struct TThemeName {
  const char* Name;
  TAlbumTheme Theme;
};
constexpr TThemeName ThemeNames[] = {{"classic", TAlbumTheme::Classic}, {"modern", TAlbumTheme::Modern}};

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

const option* FindLongOption(int code) {
  for (const option* entry = LongOptions; entry->name; ++entry)
    if (entry->val == code) return entry;
  return nullptr;
}

// The option's name as the argument gives it, without the value after "=".
std::string NameAsGiven(const std::string& argument) { return argument.substr(0, argument.find('=')); }

// Reads the arguments with getopt_long and holds it to the rules it would
// bend: an option is named in full (getopt_long takes any unique beginning,
// "--out" for "--output"), "-0" stands alone (getopt_long reads "-0v" as two
// letters) and a repeated option is refused. getopt_long keeps its state in
// globals, so one parse runs at a time.
class TParser {
public:
  explicit TParser(const std::vector<std::string>& arguments) {
    FArguments.push_back("velumbra-album");
    FArguments.insert(FArguments.end(), arguments.begin(), arguments.end());
    for (auto& argument : FArguments) FArgv.push_back(argument.data());
    FArgv.push_back(nullptr);
  }

  TCommandLine Parse() {
    ParseArguments();
    // A tree is a modern album in the order its pictures were taken.
    if (Seen(TOption::Tree)) {
      if (!Seen(TOption::Sort)) FResult.Sort = TPictureOrder::Date;
      FResult.Web.Theme = TAlbumTheme::Modern;
      if (Usable() && !FResult.Pictures.empty())
        FResult.UsageError = Format(MessageTexts::SCliTreeAndPictures, {FResult.Pictures.front()});
      if (Usable() && !FResult.Lists.empty()) FResult.UsageError = MessageTexts::SCliTreeAndLists;
    }
    if (Usable() && !Seen(TOption::Output)) FResult.UsageError = MessageTexts::SCliMissingOutput;
    for (const auto& needs : OptionNeeds)
      if (FResult.UsageError.empty() && Seen(needs.Option) && !Seen(needs.Needed) &&
          !(needs.ModernWill && FResult.Web.Modern()))
        FResult.UsageError = Format(MessageTexts::SCliOptionNeeds, {needs.Name, needs.NeededName});
    // The modern pages link to their index.
    if (FResult.Web.Modern()) FResult.Web.Index = true;
    return FResult;
  }

private:
  // Stops at the first usage error, --help or --version; after "--" every
  // argument left is a picture.
  void ParseArguments() {
    opterr = 0;  // the messages are ours
    optind = 0;  // a full restart, forgetting the place in an earlier parse
    int code = 0;
    while (Usable() && (code = NextOption()) != -1) ParseOption(code);
    if (!Usable()) return;
    for (int index = optind; index < ArgumentCount(); ++index) FResult.Pictures.push_back(FArguments[index]);
  }

  int ArgumentCount() const { return static_cast<int>(FArguments.size()); }

  bool Usable() const { return FResult.UsageError.empty() && !FResult.Help && !FResult.Version; }

  // Notes the argument the option begins in; optind 0 stands for the first.
  int NextOption() {
    FStart = optind == 0 ? 1 : optind;
    return getopt_long(ArgumentCount(), FArgv.data(), ShortOptions, LongOptions, nullptr);
  }

  void ParseOption(int code) {
    const std::string& argument = FArguments[FStart];
    if (code == PictureCode) {
      FResult.Pictures.push_back(optarg);
    } else if (code == NullCode && argument == "-0") {
      SetFlag(TOption::Null);
    } else if (const option* entry = FindLongOption(code == MissingValueCode ? optopt : code);
               !entry || NameAsGiven(argument) != std::string("--") + entry->name) {
      FResult.UsageError = Format(MessageTexts::SCliUnknownOption, {argument});
    } else if (code == MissingValueCode) {
      FResult.UsageError = Format(MessageTexts::SCliMissingValue, {NameAsGiven(argument)});
    } else {
      ParseKnownOption(static_cast<TOption>(code - FirstOptionCode), entry->has_arg == required_argument,
                       NameAsGiven(argument));
    }
  }

  void ParseKnownOption(TOption option, bool takesValue, const std::string& name) {
    if (!takesValue) {
      SetFlag(option);
      return;
    }
    const std::string value = optarg;
    if ((option == TOption::Output || option == TOption::Tree) && value.empty()) {
      FResult.UsageError = Format(MessageTexts::SCliMissingValue, {name});
      return;
    }
    Store(option, name, value);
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
      case TOption::Adopt: FResult.Adopt = true; break;
      case TOption::Verbose: FResult.Verbose = true; break;
      case TOption::Index: FResult.Web.Index = true; break;
      case TOption::KeepMetadata: FResult.Web.KeepMetadata = true; break;
      case TOption::Strict: FResult.Strict = true; break;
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
      case TOption::Theme: StoreTheme(name, value); break;
      case TOption::Tree: FResult.Tree = value; break;
      case TOption::Sort: StoreSort(name, value); break;
      default: StoreNumber(option, name, value); break;
    }
  }

  void StoreTheme(const std::string& name, const std::string& value) {
    for (const auto& theme : ThemeNames)
      if (value == theme.Name) {
        FResult.Web.Theme = theme.Theme;
        return;
      }
    FResult.UsageError = Format(MessageTexts::SCliThemeValue, {name, value});
  }

  void StoreSort(const std::string& name, const std::string& value) {
    if (const auto order = PictureOrderNamed(value))
      FResult.Sort = *order;
    else
      FResult.UsageError = Format(MessageTexts::SCliSortValue, {name, value});
  }

  void StoreNumber(TOption option, const std::string& name, const std::string& value) {
    for (const auto& number : NumberOptions) {
      if (number.Option != option) continue;
      if (const auto parsed = ParseNumber(value, number.Minimum, number.Maximum))
        number.Store(FResult, *parsed);
      else
        FResult.UsageError = Format(MessageTexts::SCliNumberRange,
                                    {name, std::to_string(number.Minimum), std::to_string(number.Maximum), value});
    }
  }

  std::vector<std::string> FArguments;  // the program's name first, as getopt_long expects
  std::vector<char*> FArgv;
  int FStart = 0;
  bool FSeen[static_cast<int>(TOption::Count)] = {};
  TCommandLine FResult;
};

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) { return TParser(arguments).Parse(); }
