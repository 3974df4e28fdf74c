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

}  // namespace
