/*
 * Copies the text byte by byte, replacing control characters and backslashes by escapes.
 */
#include "cli/TerminalText.h"

#include <cstdio>

namespace {

const char* NamedEscape(unsigned char c) {
  switch (c) {
    case '\\': return "\\\\";
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    default: return nullptr;
  }
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, do not compare below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (const char* named = NamedEscape(byte)) {
      out += named;
    } else if (byte < 0x20 || byte == 0x7F) {
      char octal[8];
      // Always three digits, so a digit that follows stays separate: ESC is "\033".
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      out += octal;
    } else {
      out += c;
    }
  }
  return out;
}
