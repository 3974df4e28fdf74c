#include "FullStop.h"

#include <gtest/gtest.h>

namespace {

TEST(FullStop, AppendedAfterBytesAboveTheFullStop) {
  const struct {
    const char* Message;
    const char* Shown;
  } cases[] = {
      {"Cannot open file /a/b.jpg", "Cannot open file /a/b.jpg."},
      {"Stream write error", "Stream write error."},
      {"Page 7", "Page 7."},
      {"Path /a/", "Path /a/."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"List index out of bounds (3)", "List index out of bounds (3)"},
      {"a-", "a-"},
      {"caf\xc3\xa9", "caf\xc3\xa9."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AddFullStop(c.Message), c.Shown) << c.Message;
}

}  // namespace
