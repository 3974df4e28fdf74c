/*
 * Writes the index from top to bottom into one list of lines: head and styles, heading, the trail
 * in a tree, sub-album tiles, then picture tiles. The head comes from AddModernHead, which leaves
 * its style element open so that rules depending on this index can follow. The parts for a tree
 * appear only when a place is given.
 */
#include "album/ModernIndex.h"

#include "album/ModernPage.h"
#include "album/ModernStyle.h"
#include "album/PageFormat.h"
#include "album/PageText.h"
#include "album/TreeStyle.h"

namespace {

std::string ThumbnailReference(const std::string& name) {
  return std::string(ThumbnailFolderName) + "/" + PercentEncode(name);
}

// The picture is told by the tile's text, so the thumbnail itself is not
// read out again.
std::string TileLine(const TModernTile& tile, int number) {
  const TIndexTile& t = tile.Tile;
  std::string line = "<li><a href=\"" + PageFileName(number) + "\">";
  if (t.HasThumbnail) {
    const std::string single = ThumbnailReference(ThumbnailFileName(t.PictureName));
    line += "<img src=\"" + single + "\"";
    // Width and height below stay those of the 1x thumbnail, so a sharp screen gets more pixels in
    // a tile of the same size.
    if (tile.HasDoubleThumbnail)
      line += " srcset=\"" + single + " 1x, " + ThumbnailReference(DoubleThumbnailFileName(t.PictureName)) + " 2x\"";
    line += " alt=\"\" width=\"" + std::to_string(t.ThumbnailWidth) + "\" height=\"" +
            std::to_string(t.ThumbnailHeight) + "\" loading=\"lazy\">";
  }
  line += "<span>" + HtmlText(tile.Caption.empty() ? t.PictureName : tile.Caption) + "</span></a></li>";
  return line;
}

// Gives "1 photo" or "27 photos", then the dates where known. An album whose first and last dates
// are equal shows that date once, without a dash.
std::string SubAlbumFacts(const TSubAlbumTile& album) {
  std::string facts = std::to_string(album.Photos) + (album.Photos == 1 ? " photo" : " photos");
  if (!album.FirstTaken.empty()) {
    facts += " &#183; " + HtmlText(album.FirstTaken);
    if (album.LastTaken != album.FirstTaken) facts += " &#8211; " + HtmlText(album.LastTaken);
  }
  return facts;
}

std::string SubAlbumLine(const TSubAlbumTile& album) {
  // Link and Cover go in as they stand, unlike the name, so they must come already encoded for an
  // attribute.
  std::string line = "<li><a href=\"" + album.Link + "\">";
  if (!album.Cover.empty())
    line += "<img src=\"" + album.Cover + "\" alt=\"\" width=\"" + std::to_string(album.CoverWidth) + "\" height=\"" +
            std::to_string(album.CoverHeight) + "\" loading=\"lazy\">";
  line += "<span>" + HtmlText(album.Name) + "</span><span class=\"facts\">" + SubAlbumFacts(album) + "</span></a></li>";
  return line;
}

void AddSubAlbums(TStrings& lines, const TAlbumPlace& place) {
  if (place.SubAlbums.empty()) return;
  lines.Add("<h2>Albums</h2>");
  lines.Add("<ul class=\"tiles albums\">");
  for (const TSubAlbumTile& album : place.SubAlbums) lines.Add(SubAlbumLine(album));
  lines.Add("</ul>");
}

}  // namespace

void AddModernIndexLines(TStrings& lines, const TModernIndexValues& index) {
  // AddModernHead does not escape its title, so that is done here; AddModernHeader below escapes
  // its own and takes the raw text.
  AddModernHead(lines, HtmlText(index.Title.empty() ? std::string(UntitledAlbum) : index.Title), ModernIndexStyle);
  // A tile is as wide as a thumbnail and its padding, or the whole row on a
  // screen narrower than that.
  const std::string side = std::to_string(index.ThumbnailSize + 12) + "px";
  // A thumbnail size of 240 gives columns of at least 252px, so three of them with their two 12px
  // gaps need 780px.
  lines.Add("ul.tiles{grid-template-columns:repeat(auto-fill,minmax(min(100%," + side + "),1fr))}");
  if (index.Place) {
    for (const std::string_view line : TreeTrailStyle) lines.Add(std::string(line));
    for (const std::string_view line : TreeIndexStyle) lines.Add(std::string(line));
  }
  lines.Add("</style>");
  lines.Add("</head>");
  lines.Add("<body>");
  AddModernHeader(lines, index.Title, index.Author);
  // False because this is the album's index itself: the trail's last step is then plain text and
  // not a link.
  if (index.Place) AddTreeTrail(lines, *index.Place, false);
  lines.Add("<main>");
  if (index.Place) AddSubAlbums(lines, *index.Place);
  // The heading only serves to part the pictures from the sub-albums, so it needs both to be
  // there.
  if (index.Place && !index.Place->SubAlbums.empty() && !index.Tiles.empty()) lines.Add("<h2>Photos</h2>");
  if (!index.Tiles.empty()) {
    lines.Add("<ul class=\"tiles\">");
    // The tile's position is its page number, so the tiles must be in the order of the pages.
    for (std::size_t i = 0; i < index.Tiles.size(); ++i) lines.Add(TileLine(index.Tiles[i], static_cast<int>(i)));
    lines.Add("</ul>");
  }
  lines.Add("</main>");
  lines.Add("</body>");
  lines.Add("</html>");
}
