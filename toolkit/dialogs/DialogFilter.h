#pragma once
// The filter text of a file dialog: pairs of description and patterns, each
// separated by "|" ("Bitmaps (*.bmp)|*.bmp|GIF Image (*.GIF)|*.gif"), the
// patterns of one pair separated by ";".
#include <string>
#include <string_view>
#include <vector>

struct TDialogFilter {
  std::string Description;
  std::vector<std::string> Patterns;  // trimmed, none empty
};

// A trailing description without patterns gets the pattern "*".
std::vector<TDialogFilter> ParseDialogFilter(std::string_view filterText);

// The pattern with every ASCII letter written as a bracket of both cases
// ("*.jpg" -> "*.[jJ][pP][gG]"), so it matches names in any letter case
// whatever the file system model's own case rule is.
std::string CaseInsensitivePattern(std::string_view pattern);

// The filter as Qt's file dialog takes it: the description, then the
// case-insensitive patterns in parentheses, separated by blanks.
std::string QtNameFilter(const TDialogFilter& filter);
