/*
 * Recovers picture and thumbnail names from HTML by matching exact line shapes, without parsing
 * the markup. Both entry points split the text into lines and give nothing unless the head
 * identifies a generated page. They then pick out image lines, percent-decode the references and
 * refuse names that could leave the folder. The lines are views into the caller's text; only
 * decoded names are copied.
 */
#include "album/PageReader.h"

#include "album/IndexPage.h"
#include "album/PageText.h"

namespace {

constexpr std::string_view GeneratorMeta = "<meta name=\"generator\" content=\"Velumbra by Orvanne\">";
constexpr std::string_view HtmlStart = "<!DOCTYPE html>";
// A page's head is its first lines; the generator line stands among them.
constexpr std::size_t HeadLines = 12;

// The text's lines, each without its line break (CR LF or LF).
std::vector<std::string_view> LinesOf(std::string_view text) {
  // A closing line break adds no empty line: "a\r\nb\n" gives "a" and "b", and empty text gives no
  // lines.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IsGenerated(const std::vector<std::string_view>& lines) {
  // The match is exact, so even a space before the doctype makes the text foreign.
  if (lines.empty() || lines[0] != HtmlStart) return false;
  for (std::size_t i = 1; i < lines.size() && i < HeadLines; ++i)
    if (lines[i] == GeneratorMeta) return true;
  return false;
}

bool IsFileName(const std::string& name) {
  // Names arrive here decoded, so a slash written as "%2F" is refused too.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The value of the attribute that starts at `at` in the line (just after
// its `="`), up to its closing quote.
std::string_view AttributeAt(std::string_view line, std::size_t at) {
  // Without a closing quote the value is empty, which the callers refuse as a name.
  const auto end = line.find('"', at);
  return end == std::string_view::npos ? std::string_view() : line.substr(at, end - at);
}

// A reference "thumbs/<encoded name>" as the record names it.
std::optional<std::string> ThumbnailOf(std::string_view reference) {
  const std::string folder = std::string(ThumbnailFolderName) + "/";
  if (!reference.starts_with(folder)) return std::nullopt;
  // The folder is cut off before decoding, since its own slash would fail the name check.
  auto name = PercentDecode(reference.substr(folder.size()));
  if (!name || !IsFileName(*name)) return std::nullopt;
  return folder + *name;
}

void AddThumbnailsOfLine(std::string_view line, std::vector<std::string>& thumbnails) {
  constexpr std::string_view Source = "<img src=\"", Set = " srcset=\"";
  const auto source = line.find(Source);
  if (source == std::string_view::npos) return;
  // A refused src does not end the line's reading; the srcset is still searched. A file named in
  // both is listed twice.
  if (auto single = ThumbnailOf(AttributeAt(line, source + Source.size()))) thumbnails.push_back(std::move(*single));
  const auto set = line.find(Set, source);
  if (set == std::string_view::npos) return;
  // "thumbs/a.jpg 1x, thumbs/a%402x.jpeg 2x"
  std::string_view candidates = AttributeAt(line, set + Set.size());
  while (!candidates.empty()) {
    const auto comma = candidates.find(", ");
    const std::string_view candidate = candidates.substr(0, comma);
    if (auto named = ThumbnailOf(candidate.substr(0, candidate.find(' ')))) thumbnails.push_back(std::move(*named));
    if (comma == std::string_view::npos) break;
    candidates.remove_prefix(comma + 2);
  }
}

}  // namespace

std::optional<std::string> PictureNameOfModernPage(std::string_view text) {
  constexpr std::string_view Picture = "<img src=\"";
  const std::vector<std::string_view> lines = LinesOf(text);
  if (!IsGenerated(lines)) return std::nullopt;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Only an image directly below a bare "<figure>" line counts; starting at 1 keeps i - 1 in
    // range.
    if (lines[i - 1] != "<figure>" || !lines[i].starts_with(Picture)) continue;
    auto name = PercentDecode(AttributeAt(lines[i], Picture.size()));
    // The first such image decides: a bad name ends the search.
    if (!name || !IsFileName(*name)) return std::nullopt;
    return name;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> ThumbnailsOfIndex(std::string_view text) {
  const std::vector<std::string_view> lines = LinesOf(text);
  if (!IsGenerated(lines)) return std::nullopt;
  std::vector<std::string> thumbnails;
  for (const std::string_view line : lines)
    if (line.starts_with("<li>")) AddThumbnailsOfLine(line, thumbnails);
  return thumbnails;
}
