#include "album/IndexPage.h"

#include <cstdint>
#include <cstdio>

#include "album/PageFormat.h"
#include "album/PageText.h"
#include "imaging/Thumbnailer.h"

namespace {

constexpr std::size_t NameLimit = 255;
constexpr std::string_view ThumbnailExtension = ".jpg";
constexpr std::string_view DoubleThumbnailExtension = "@2x.jpeg";
// The title element must not be empty; an album without a title is headed by
// this in the browser's tab and history.
constexpr std::string_view UntitledIndex = "Photo album";

constexpr int TilePadding = 4;
// The tiles are squares of the thumbnail box, centred in rows that wrap; on a
// screen narrower than one tile, the tile and its picture shrink to fit.
constexpr std::string_view StyleLines[] = {
    "body{margin:0 auto;padding:1em;max-width:80em;background:#c4c4c4;font-family:Arial,sans-serif}",
    "h1,p.author{text-align:center;margin:0.3em 0}",
    "ul.tiles{list-style:none;margin:1em 0 0;padding:0;display:flex;flex-wrap:wrap;gap:12px;justify-content:center}",
    "ul.tiles li{display:flex;align-items:center;justify-content:center;max-width:100%;background:#b4b4b4}",
    "ul.tiles a{display:block;color:#000;overflow-wrap:anywhere;text-align:center;padding:4px}",  // TilePadding
    "ul.tiles img{display:block;max-width:100%;height:auto;border:0}",
};

// FNV-1a, 32 bits: short, and spread well enough for names.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// The longest start of the text of at most `bytes` bytes that does not cut a
// UTF-8 character (a continuation byte never starts the rest).
std::string_view StartAtBoundary(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

std::string TileLine(const TIndexTile& tile, int number) {
  const std::string link = "<a href=\"" + PageFileName(number) + "\">";
  if (!tile.HasThumbnail) return "<li>" + link + HtmlText(tile.PictureName) + "</a></li>";
  return "<li>" + link + "<img src=\"" + std::string(ThumbnailFolderName) + "/" +
         PercentEncode(ThumbnailFileName(tile.PictureName)) + "\" alt=\"" + HtmlText(tile.PictureName) + "\" width=\"" +
         std::to_string(tile.ThumbnailWidth) + "\" height=\"" + std::to_string(tile.ThumbnailHeight) + "\"></a></li>";
}

std::string NameWithExtension(std::string_view pictureName, std::string_view extension) {
  if (pictureName.size() + extension.size() <= NameLimit) return std::string(pictureName) + std::string(extension);
  char hash[16];
  std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(NameHash(pictureName)));
  const std::size_t room = NameLimit - extension.size() - 9;
  return std::string(StartAtBoundary(pictureName, room)) + hash + std::string(extension);
}

}  // namespace

std::string ThumbnailFileName(std::string_view pictureName) {
  return NameWithExtension(pictureName, ThumbnailExtension);
}

std::string DoubleThumbnailFileName(std::string_view pictureName) {
  return NameWithExtension(pictureName, DoubleThumbnailExtension);
}

int DoubleThumbnailSize(int thumbnailSize) { return 2 * thumbnailSize <= MaxThumbnailSize ? 2 * thumbnailSize : 0; }

void AddIndexLines(TStrings& lines, const TIndexValues& index) {
  const std::string title = HtmlText(index.Title), author = HtmlText(index.Author);
  // A tile holds the largest thumbnail with the link's padding around it.
  const std::string side = std::to_string(index.ThumbnailSize + 2 * TilePadding) + "px";
  lines.Add("<!DOCTYPE html>");
  lines.Add("<html>");
  lines.Add("<head>");
  lines.Add("<meta charset=\"utf-8\">");
  lines.Add("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
  lines.Add("<meta name=\"generator\" content=\"Velumbra by Orvanne\">");
  lines.Add("<title>" + (title.empty() ? std::string(UntitledIndex) : title) + "</title>");
  lines.Add("<style>");
  for (const std::string_view line : StyleLines) lines.Add(std::string(line));
  lines.Add("ul.tiles li{width:" + side + ";height:" + side + "}");
  lines.Add("</style>");
  lines.Add("</head>");
  lines.Add("<body>");
  if (!title.empty()) lines.Add("<h1>" + title + "</h1>");
  lines.Add("<p class=\"author\">By: " + author + "</p>");
  // A list without items is not valid HTML.
  if (!index.Tiles.empty()) {
    lines.Add("<ul class=\"tiles\">");
    for (std::size_t i = 0; i < index.Tiles.size(); ++i) lines.Add(TileLine(index.Tiles[i], static_cast<int>(i)));
    lines.Add("</ul>");
  }
  lines.Add("</body>");
  lines.Add("</html>");
}
