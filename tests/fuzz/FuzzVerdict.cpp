/*
 * Judges whether an error message fits its template, and turns exceptions and verdicts into text
 * or an abort. A check matches the message it caught, describes what it did not expect, and
 * returns that text as its verdict for the fuzz target to act on.
 */
#include "tests/fuzz/FuzzVerdict.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "base/Exceptions.h"

bool MatchesMessageFormat(std::string_view message, std::string_view format) {
  constexpr std::string_view Hole = "%s";
  const std::size_t firstHole = format.find(Hole);
  if (firstHole == std::string_view::npos) return message == format;
  if (!message.starts_with(format.substr(0, firstHole))) return false;
  std::size_t at = firstHole;
  std::string_view rest = format.substr(firstHole + Hole.size());
  for (;;) {
    const std::size_t nextHole = rest.find(Hole);
    const std::string_view piece = rest.substr(0, nextHole);
    if (nextHole == std::string_view::npos) {
      // The last piece closes the message, after at least one byte of filling.
      return message.size() >= at + 1 + piece.size() && message.ends_with(piece);
    }
    // Starting at at + 1 leaves at least one byte for the hole, and the earliest match leaves the
    // most text for later pieces. With "%s at %s" and "a at b", the piece is found at 1 and at
    // becomes 5.
    const std::size_t found = message.find(piece, at + 1);
    if (found == std::string_view::npos) return false;
    at = found + piece.size();
    rest = rest.substr(nextHole + Hole.size());
  }
}

std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const Exception& e) {
    return std::string("Exception of the family: ") + typeid(e).name() + " \"" + e.Message() + "\"";
  } catch (const std::exception& e) {
    return std::string("foreign exception ") + typeid(e).name() + ": " + e.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

void AbortOnFinding(const TFuzzVerdict& verdict) {
  if (verdict.empty()) return;
  std::fprintf(stderr, "velumbra fuzz finding: %s\n", verdict.c_str());
  std::abort();
}
