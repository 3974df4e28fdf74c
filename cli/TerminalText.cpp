/*
 * Makes text fit to show on a terminal by walking it once, byte by byte for ASCII and sequence by
 * sequence for the rest. ASCII controls and backslashes become escapes, valid UTF-8 passes through
 * unless it encodes a C1 control, and bytes that form no valid sequence are written in octal.
 */
#include "cli/TerminalText.h"

#include <cstdio>

namespace {

const char* NamedEscape(unsigned char c) {
  switch (c) {
    // Escaped too, so that a name holding a backslash and an "n" differs from one holding a line
    // break.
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

void AppendOctal(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    char octal[8];
    // Always three digits, so a digit that follows in the text cannot be read as part of the
    // escape. The cast keeps bytes from 0x80 up from turning negative.
    std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
    out += octal;
  }
}

// The length of the valid UTF-8 sequence at the start of the text, or 0.
// Overlong forms, surrogates and code points beyond U+10FFFF are not valid.
std::size_t SequenceLength(std::string_view text, char32_t& code) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The text must not be empty; the loop in EscapeControls sees to that.
  const unsigned char lead = at(0);
  std::size_t length = 0;
  // 0xC0 and 0xC1 could only start overlong forms, and 0x80 to 0xBF only continue a sequence.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, code = lead & 0x07;
  else
    return 0;
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (at(i) & 0x3F);
  }
  const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  // The bytes E0 80 80 give code 0, below 0x800, and F4 90 80 80 give 0x110000; both are refused
  // here.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

// Apply it once to a text: a second pass would double the backslashes of the first.
std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (const char* named = NamedEscape(byte))
        out += named;
      else if (byte < 0x20 || byte == 0x7F)
        AppendOctal(out, text.substr(i, 1));
      else
        out += text[i];
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = SequenceLength(text.substr(i), code);
    if (length == 0) {
      // Just one byte is given up, so a valid character right after a broken one still shows.
      AppendOctal(out, text.substr(i, 1));
      ++i;
    } else {
      const bool control = code >= 0x80 && code <= 0x9F;
      if (control)
        AppendOctal(out, text.substr(i, length));
      else
        out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}
