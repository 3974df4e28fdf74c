#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// getopt_long keeps its place in globals: each parse starts afresh, also
// after one that stopped inside an argument.
TEST(CommandLine, EachParseStartsAfresh) {
  EXPECT_EQ(ParseCommandLine({"--output", "album", "a.jpg", "-0v", "b.jpg"}).UsageError, "unknown option -0v");
  const TCommandLine again = ParseCommandLine({"b.jpg", "-0", "--output", "album", "--jobs=3", "--", "--from"});
  EXPECT_EQ(again.UsageError, "");
  EXPECT_EQ(again.Output, "album");
  EXPECT_TRUE(again.NullSeparated);
  EXPECT_EQ(again.Jobs, 3u);
  EXPECT_EQ(again.Pictures, (std::vector<std::string>{"b.jpg", "--from"}));
  EXPECT_TRUE(again.Lists.empty());
}

// The modern album has an index, so it admits what an index and web copies
// admit; the classic one stays the default.
TEST(CommandLine, TheModernThemeImpliesTheIndex) {
  const struct {
    std::vector<std::string> Arguments;
    TAlbumTheme Theme;
    bool Index;
  } cases[] = {
      {{"--output", "a"}, TAlbumTheme::Classic, false},
      {{"--output", "a", "--theme", "classic"}, TAlbumTheme::Classic, false},
      {{"--output", "a", "--theme=modern", "--thumb-size", "100", "--keep-metadata"}, TAlbumTheme::Modern, true},
  };
  for (const auto& c : cases) {
    const TCommandLine line = ParseCommandLine(c.Arguments);
    SCOPED_TRACE(c.Arguments.back());
    EXPECT_EQ(line.UsageError, "");
    EXPECT_EQ(line.Web.Theme, c.Theme);
    EXPECT_EQ(line.Web.Index, c.Index);
  }
  EXPECT_EQ(ParseCommandLine({"--output", "a", "--theme", "modern", "--theme", "modern"}).UsageError,
            "option --theme is given more than once");
}

}  // namespace
