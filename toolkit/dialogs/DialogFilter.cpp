/*
 * Turns a dialog's filter text into pairs of description and patterns, and a pair into the string
 * Qt's file dialog reads. Parsing leaves the letter case of the patterns alone; only QtNameFilter
 * widens them to both cases.
 */
#include "toolkit/dialogs/DialogFilter.h"

namespace {

// Empty pieces are kept, so the pairing by position holds: "a||b" gives "a", "" and "b".
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text of blanks alone has no first character to measure from and ends here as empty.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> PatternList(std::string_view patterns) {
  std::vector<std::string> list;
  for (const std::string& part : Split(patterns, ';')) {
    std::string pattern = Trimmed(part);
    if (!pattern.empty()) list.push_back(std::move(pattern));
  }
  return list;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::vector<TDialogFilter> ParseDialogFilter(std::string_view filterText) {
  std::vector<TDialogFilter> filters;
  // Without this, Split would return one empty part and the result would be a nameless "*" filter.
  if (filterText.empty()) return filters;
  const std::vector<std::string> parts = Split(filterText, '|');
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    // "A|*.a; *.b|C" gives A with "*.a" and "*.b"; C, at index 2, has no part after it and gets
    // "*".
    TDialogFilter filter{parts[i], i + 1 < parts.size() ? PatternList(parts[i + 1]) : std::vector<std::string>{}};
    if (filter.Patterns.empty()) filter.Patterns.push_back("*");
    filters.push_back(std::move(filter));
  }
  return filters;
}

std::string CaseInsensitivePattern(std::string_view pattern) {
  std::string result;
  for (char c : pattern) {
    if (!IsAsciiLetter(c)) {
      result += c;
      continue;
    }
    // The two cases of an ASCII letter differ in bit 0x20: 'J' is 0x4A and becomes 'j', 0x6A; a
    // letter already in lower case is unchanged.
    const char lower = static_cast<char>(c | 0x20);
    const char upper = static_cast<char>(lower - 'a' + 'A');
    result += {'[', lower, upper, ']'};
  }
  return result;
}

std::string QtNameFilter(const TDialogFilter& filter) {
  std::string patterns;
  for (const std::string& pattern : filter.Patterns) {
    if (!patterns.empty()) patterns += ' ';
    patterns += CaseInsensitivePattern(pattern);
  }
  return filter.Description + " (" + patterns + ")";
}
