#pragma once
// Reading a line of the album's record: its words, one space between each,
// taken from the front, and the numbers among them.
#include <charconv>
#include <string_view>
#include <system_error>

class TRecordWords {
public:
  explicit TRecordWords(std::string_view line) : FRest(line) {}

  std::string_view Next() {
    const std::size_t end = FRest.find(' ');
    const std::string_view word = FRest.substr(0, end);
    FRest = end == std::string_view::npos ? std::string_view() : FRest.substr(end + 1);
    FOver = FOver || word.empty();
    return word;
  }
  std::string_view Rest() const { return FRest; }
  // Whether a word was asked for past the last one (or one was empty).
  bool Over() const { return FOver; }
  bool AtEnd() const { return FRest.empty(); }

private:
  std::string_view FRest;
  bool FOver = false;
};

// A whole word as a number of the type, nothing else in it.
template <typename T>
bool ParseRecordNumber(std::string_view word, T& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return !word.empty() && error == std::errc() && end == word.data() + word.size();
}
