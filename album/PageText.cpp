/*
 * Turns raw text into ASCII HTML, and file names into percent-encoded form and back. HtmlText
 * decodes its input to code points first, then writes each one as itself, an entity or a decimal
 * reference. The percent functions work on bytes and do not look at the encoding, so a name that
 * is not valid UTF-8 survives the round trip.
 */
#include "album/PageText.h"

#include <optional>

#include <cstdint>
#include <vector>

namespace {

// The forms of a UTF-8 lead byte: the bits that identify it, the sequence
// length, and the smallest code point that length may carry (shorter forms are
// overlong and invalid).
struct TLeadByte {
  unsigned char Mask;
  unsigned char Value;
  std::size_t Length;
  char32_t Minimum;
};
constexpr TLeadByte LeadBytes[] = {
    {0x80, 0x00, 1, 0x0},
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
};

// Null for a byte that cannot start a sequence: a continuation byte such as 0x80, or 0xF8 and
// above.
const TLeadByte* FindLeadByte(unsigned char lead) {
  for (const auto& form : LeadBytes) {
    if ((lead & form.Mask) == form.Value) return &form;
  }
  return nullptr;
}

bool IsValidCodePoint(char32_t c, char32_t minimum) {
  return c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF); false when the text is not valid.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& codePoints) {
  codePoints.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const TLeadByte* form = FindLeadByte(lead);
    // The length check comes before the continuation bytes are read, so a sequence cut off at the
    // end of the text fails here.
    if (form == nullptr || i + form->Length > text.size()) return false;
    // Keeps the lead's payload bits. For E2 82 AC the value goes from 2 to 0x82 to 0x20AC, which
    // HtmlText writes as decimal reference 8364.
    char32_t codePoint = lead & static_cast<unsigned char>(~form->Mask);
    for (std::size_t k = 1; k < form->Length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (!IsValidCodePoint(codePoint, form->Minimum)) return false;
    codePoints.push_back(codePoint);
    i += form->Length;
  }
  return true;
}

std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> codePoints;
  if (DecodeUtf8(text, codePoints)) return codePoints;
  // A failed decode leaves the characters read so far, which would otherwise appear twice.
  codePoints.clear();
  for (const char c : text) codePoints.push_back(static_cast<unsigned char>(c));
  return codePoints;
}

void AppendHtmlCharacter(std::string& out, char32_t c) {
  switch (c) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '"': out += "&quot;"; return;
    default: break;
  }
  if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
    return;
  }
  out += "&#";
  out += std::to_string(static_cast<std::uint32_t>(c));
  out += ';';
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : CodePoints(text)) AppendHtmlCharacter(out, c);
  return out;
}

std::string PercentEncode(std::string_view name) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    // Unsigned, so that bytes from 0x80 up give a shift result within Hex: 0xE9 becomes %E9.
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      out += c;
    } else {
      out += '%';
      out += Hex[byte >> 4];
      out += Hex[byte & 0x0F];
    }
  }
  return out;
}

std::optional<std::string> PercentDecode(std::string_view text) {
  auto hexValue = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2 and is refused, "%41" has size 3 and
    // gives A.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    // Steps over the two digits; the loop's own increment passes the percent sign.
    i += 2;
  }
  return out;
}
