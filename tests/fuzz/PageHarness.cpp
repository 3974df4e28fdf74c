/*
 * Turns fuzz bytes into page values, has the page written, and parses the result back with small
 * readers of its own. ReadPageInput fixes the title, author and picture name; CheckPage then tests
 * ASCII, line ends and line count before it looks at single lines, because the later steps index
 * lines and treat bytes as characters. Titles and authors are compared as code points, the picture
 * name byte for byte. The first mismatch becomes the verdict, and so does an exception.
 */
#include "tests/fuzz/PageHarness.h"

#include <string>
#include <vector>

#include "album/PageFormat.h"
#include "base/StringList.h"

namespace {

// Gives fewer bytes than asked when the input runs short: a length of 200 with 5 bytes left takes
// those 5, and later fields are empty.
std::string_view TakeBytes(std::string_view& rest, std::size_t count) {
  const std::string_view part = rest.substr(0, count);
  rest.remove_prefix(part.size());
  return part;
}

TPageValues ReadPageInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  // An exhausted input reads as 0, so even an empty one makes a page: number 0, count 1, empty
  // texts.
  auto byte = [&] { return rest.empty() ? 0 : static_cast<std::uint8_t>(TakeBytes(rest, 1)[0]); };
  TPageValues page;
  page.Number = byte() % 4;
  page.Count = page.Number + 1 + byte() % 3;
  // Both lengths are read before either text. The bytes 6, 4, 2, 1 followed by abcd give number 2,
  // count 4, title ab, author c and picture name d.
  const std::size_t titleLength = byte();
  const std::size_t authorLength = byte();
  page.Title = std::string(TakeBytes(rest, titleLength));
  page.Author = std::string(TakeBytes(rest, authorLength));
  page.PictureName = std::string(rest);
  return page;
}

// The characters of a text as the page writer must see them: strict UTF-8,
// or every byte as Latin-1 when the text is not valid UTF-8.
std::u32string CodePointsOf(std::string_view text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Leads 0xC0 and 0xC1 could only start overlong forms, and those from 0xF5 go beyond 0x10FFFF,
    // so they count as invalid, like a stray continuation byte.
    const int length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) break;
    // The shifted mask keeps the payload bits of the lead: for 0xC3 0xA9, 0xC3 & 0x1F is 3, and (3
    // << 6) | 0x29 gives 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest point that needs that many bytes. 0xE0 0x80 0x80 decodes to
    // 0, below 0x800, and is refused as overlong.
    static constexpr char32_t Minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || point < Minimum[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) break;
    points += point;
    i += static_cast<std::size_t>(length);
    if (i == text.size()) return points;
  }
  if (text.empty()) return points;
  // One bad sequence makes the whole text Latin-1, so points decoded before it are dropped: 0xC3
  // 0xA9 0xFF gives three points, not 0xE9 and one more.
  points.clear();
  for (const char c : text) points += static_cast<unsigned char>(c);
  return points;
}

// Reads HTML text back: the four named references and decimal references.
bool ReadHtmlText(std::string_view html, std::u32string& points) {
  static const std::pair<std::string_view, char32_t> Named[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] != '&') {
      points += static_cast<unsigned char>(html[i++]);
      continue;
    }
    bool named = false;
    for (const auto& [text, point] : Named) {
      if (html.substr(i).starts_with(text)) {
        points += point;
        i += text.size();
        named = true;
        break;
      }
    }
    if (named) continue;
    if (!html.substr(i).starts_with("&#")) return false;
    const std::size_t end = html.find(';', i);
    // Refuses a reference without digits and one with more than 8; 99999999 still fits in 32 bits,
    // so the sum below cannot overflow.
    if (end == std::string_view::npos || end == i + 2 || end - i > 10) return false;
    char32_t point = 0;
    for (std::size_t k = i + 2; k < end; ++k) {
      if (html[k] < '0' || html[k] > '9') return false;
      point = point * 10 + static_cast<char32_t>(html[k] - '0');
    }
    points += point;
    i = end + 1;
  }
  return true;
}

bool ReadPercentEncoded(std::string_view encoded, std::string& bytes) {
  auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      bytes += c;
      continue;
    }
    // A byte outside the unreserved set must come as % and two uppercase digits: %2F gives a
    // slash, while %2f, a bare slash or a cut-off %2 is refused.
    if (c != '%' || i + 2 >= encoded.size() || hex(encoded[i + 1]) < 0 || hex(encoded[i + 2]) < 0) return false;
    bytes += static_cast<char>(hex(encoded[i + 1]) * 16 + hex(encoded[i + 2]));
    i += 2;
  }
  return true;
}

// The text of a line between two markers, which must both be there.
bool Between(const std::string& line, std::string_view before, std::string_view after, std::string_view& inside) {
  const std::size_t start = line.find(before);
  if (start == std::string::npos) return false;
  const std::size_t from = start + before.size();
  const std::size_t end = line.find(after, from);
  if (end == std::string::npos) return false;
  inside = std::string_view(line).substr(from, end - from);
  return true;
}

TFuzzVerdict CheckHtml(std::string_view html, const std::string& raw, const char* what) {
  std::u32string written;
  if (!ReadHtmlText(html, written)) return std::string(what) + " holds a damaged reference";
  if (written != CodePointsOf(raw)) return std::string(what) + " does not read back as written";
  return {};
}

TFuzzVerdict CheckText(const std::string& line, std::string_view before, std::string_view after, const std::string& raw,
                       const char* what) {
  std::string_view html;
  if (!Between(line, before, after, html)) return std::string(what) + " is not where it belongs";
  return CheckHtml(html, raw, what);
}

std::vector<std::string> SplitLines(const std::string& text, TFuzzVerdict& verdict) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      verdict = "the page does not end with CR LF";
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // Each CR LF pair was cut out above, so a CR or LF still here came alone, for instance out of a
  // title.
  for (const auto& line : lines)
    if (line.find_first_of("\r\n") != std::string::npos) verdict = "a lone CR or LF inside a line";
  return lines;
}

TFuzzVerdict CheckPage(const TPageValues& page, const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return "a byte beyond ASCII";
  TFuzzVerdict verdict;
  const std::vector<std::string> lines = SplitLines(text, verdict);
  if (!verdict.empty()) return verdict;
  const std::size_t expected = page.Number == 0 ? 9 : 10;
  if (lines.size() != expected) return std::to_string(lines.size()) + " lines instead of " + std::to_string(expected);
  // Counted from the end, since the extra line of later pages stands before the title: with 9
  // lines the title, author and picture are at 4, 5 and 7, with 10 at 5, 6 and 8.
  const std::size_t body = expected - 5;
  if (auto v = CheckText(lines[0], "<TITLE>", "</TITLE>", page.Title, "the title in the head"); !v.empty()) return v;
  if (auto v = CheckText(lines[body], "<FONT FACE=\"Arial\">", "</FONT></B></CENTER></P>", page.Title,
                         "the title in the body");
      !v.empty())
    return v;
  const std::string& authorLine = lines[body + 1];
  const std::string_view byPrefix = "<P><CENTER><B><FONT FACE=\"Arial\">By: ";
  if (!authorLine.starts_with(byPrefix)) return "the author line is damaged";
  // No closing marker is looked for, so anything after the author on this line counts as part of
  // the name and fails the comparison.
  if (auto v = CheckHtml(std::string_view(authorLine).substr(byPrefix.size()), page.Author, "the author"); !v.empty())
    return v;
  std::string_view source;
  std::string name;
  if (!Between(lines[body + 3], "<IMG SRC=\"", "\" ALIGN=\"BOTTOM\"", source) || !ReadPercentEncoded(source, name))
    return "the picture reference is damaged";
  if (name != page.PictureName) return "the picture reference names another file";
  return {};
}

}  // namespace

TFuzzVerdict CheckPageBytes(const std::uint8_t* data, std::size_t size) {
  try {
    const TPageValues page = ReadPageInput(data, size);
    TStringList lines;
    AddPageLines(lines, page);
    return CheckPage(page, lines.Text());
  } catch (...) {
    return "writing the page raised " + DescribeCurrentException();
  }
}
