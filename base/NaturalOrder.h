#pragma once
// Names in the order people expect: runs of digits compare by their value, so
// "img2" comes before "img10"; letters compare without regard to ASCII case,
// and names equal so far fall back to their bytes, so the order is total.
#include <string_view>

// Negative, zero or positive as a sorts before, with or after b.
int CompareNaturally(std::string_view a, std::string_view b);

struct TNaturalLess {
  bool operator()(std::string_view a, std::string_view b) const { return CompareNaturally(a, b) < 0; }
};
