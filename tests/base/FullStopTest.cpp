/*
 * Checks that AddFullStop goes by the last byte: one above '.' (0x2E), such as '/' (0x2F), gets a
 * full stop, while '-' (0x2D), ')' and an empty text stay as they are.
 */
#include "base/FullStop.h"

#include <gtest/gtest.h>

namespace {

TEST(FullStop, AppendedAfterBytesAboveTheFullStop) {
  const struct {
    const char* What;
    const char* Message;
    const char* Shown;
  } cases[] = {
      {"a letter (a dot inside does not count)", "Cannot open file /a/b.jpg", "Cannot open file /a/b.jpg."},
      {"a lower-case letter", "Stream write error", "Stream write error."},
      {"a digit", "Page 7", "Page 7."},
      {"a slash", "Path /a/", "Path /a/."},
      {"a full stop", "Done.", "Done."},
      {"an exclamation mark", "Stop!", "Stop!"},
      {"a parenthesis", "List index out of bounds (3)", "List index out of bounds (3)"},
      {"a hyphen", "a-", "a-"},
      {"a byte beyond ASCII", "caf\xc3\xa9", "caf\xc3\xa9."},
      {"empty", "", ""},
  };
  // The accented row ends in 0xA9, negative as a signed char, so the bytes must compare as
  // unsigned.
  for (const auto& c : cases) EXPECT_EQ(AddFullStop(c.Message), c.Shown) << c.What;
}

}  // namespace
