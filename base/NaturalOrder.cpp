/*
 * Orders two names in a single walk, with a byte comparison to settle ties. The walk compares
 * folded characters one by one, but where both names stand at a digit it compares the whole runs
 * as numbers and resumes behind them.
 */
#include "base/NaturalOrder.h"

#include <cstddef>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Keeps the last digit of the run, so "007" starts at "7" and "000" at its final "0".
std::size_t SkipZeros(std::string_view text, std::size_t at) {
  while (at + 1 < text.size() && text[at] == '0' && IsDigit(text[at + 1])) ++at;
  return at;
}

std::size_t DigitsEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// Compares the digit runs at i and j by value (leading zeros aside), advancing
// both past them. A longer run without leading zeros is the larger number.
int CompareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
  const std::size_t aStart = SkipZeros(a, i), bStart = SkipZeros(b, j);
  const std::size_t aEnd = DigitsEnd(a, aStart), bEnd = DigitsEnd(b, bStart);
  int order = 0;
  // Nothing is converted to an integer, so a run of any length cannot overflow: 10 follows 9 by
  // length, 12 precedes 15 by digits.
  if (aEnd - aStart != bEnd - bStart) {
    order = aEnd - aStart < bEnd - bStart ? -1 : 1;
  } else {
    for (std::size_t k = 0; k < aEnd - aStart && order == 0; ++k)
      if (a[aStart + k] != b[bStart + k]) order = a[aStart + k] < b[bStart + k] ? -1 : 1;
  }
  i = aEnd;
  j = bEnd;
  return order;
}

int CompareFolded(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      if (const int order = CompareNumbers(a, i, b, j); order != 0) return order;
      continue;
    }
    const char x = Folded(a[i]), y = Folded(b[j]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    ++i;
    ++j;
  }
  // The name that ends first sorts first.
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}

}  // namespace

int CompareNaturally(std::string_view a, std::string_view b) {
  if (const int order = CompareFolded(a, b); order != 0) return order;
  // "img01" and "img1" tie until here, where "0" puts "img01" first.
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}
