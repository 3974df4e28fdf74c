/*
 * Checks the way from a filter text to Qt's name filters. The text is split at bars into
 * descriptions and pattern lists, patterns are widened to match both letter cases, and the result
 * is joined into one Qt filter string.
 */
#include "toolkit/dialogs/DialogFilter.h"

#include <gtest/gtest.h>

namespace {

// The first description does not mention *.png, but its pattern list does, so patterns must come
// from the part after the bar and not from the brackets.
const char* const WizardFilter =
    "All (*.jpg;*.jpeg;*.bmp; *.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|GIF Image (*.GIF)|*.gif";

TEST(DialogFilter, TheWizardsFilterGivesItsFivePairsInOrder) {
  const std::vector<TDialogFilter> filters = ParseDialogFilter(WizardFilter);
  ASSERT_EQ(filters.size(), 5u);
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"All (*.jpg;*.jpeg;*.bmp; *.gif)", {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif"}},
      {"JPEG Image File (*.jpg)", {"*.jpg"}},
      {"JPEG Image File (*.jpeg)", {"*.jpeg"}},
      {"Bitmaps (*.bmp)", {"*.bmp"}},
      {"GIF Image (*.GIF)", {"*.gif"}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(filters[i].Description, expected[i].first);
    EXPECT_EQ(filters[i].Patterns, expected[i].second);
  }
}

TEST(DialogFilter, EdgeTexts) {
  EXPECT_TRUE(ParseDialogFilter("").empty());
  const auto lone = ParseDialogFilter("Everything");
  ASSERT_EQ(lone.size(), 1u);
  // A description without a pattern part matches everything.
  EXPECT_EQ(lone[0].Patterns, std::vector<std::string>{"*"});
  const auto blanks = ParseDialogFilter("Text| *.txt ; ;*.TXT ");
  ASSERT_EQ(blanks.size(), 1u);
  // Blanks around a pattern are cut off and the empty entry between the semicolons is dropped, but
  // patterns differing only in case are both kept.
  EXPECT_EQ(blanks[0].Patterns, (std::vector<std::string>{"*.txt", "*.TXT"}));
}

TEST(DialogFilter, PatternsMatchEveryLetterCase) {
  // Each letter becomes a lower and upper case pair in brackets; wildcards, digits, dots and
  // underscores stay as they are.
  const std::pair<const char*, const char*> cases[] = {
      {"*.jpg", "*.[jJ][pP][gG]"},
      {"*.GIF", "*.[gG][iI][fF]"},
      {"*", "*"},
      {"photo?_1.*", "[pP][hH][oO][tT][oO]?_1.*"},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(CaseInsensitivePattern(pattern), expected) << pattern;
}

TEST(DialogFilter, QtFilterKeepsTheDescriptionAndListsThePatternsLast) {
  // Qt reads the patterns from the last pair of brackets, so those in the description remain plain
  // text.
  EXPECT_EQ(QtNameFilter({"Bitmaps (*.bmp)", {"*.bmp", "*.dib"}}), "Bitmaps (*.bmp) (*.[bB][mM][pP] *.[dD][iI][bB])");
}

}  // namespace
