/*
 * Builds a picture's page in two stages. ModernPageValues gathers the values from the plan, with
 * the facts coming from the run's store or from disk, and AddModernPageLines turns them into HTML
 * lines. Values stay raw text until a line is built, where they are escaped or percent-encoded.
 * The head, heading and trail are functions of their own because the index uses them as well.
 */
#include "album/ModernPage.h"

#include "album/AlbumPictures.h"
#include "album/AlbumPlan.h"
#include "album/IndexPage.h"
#include "album/ModernStyle.h"
#include "album/PageFormat.h"
#include "album/PageText.h"
#include "album/TreeStyle.h"

namespace {

// Writes the value unchanged, so the caller must have escaped or encoded it.
std::string Attribute(std::string_view name, const std::string& value) {
  std::string attribute(" ");
  attribute.append(name).append("=\"").append(value).append("\"");
  return attribute;
}

std::string ShownName(const TModernPageValues& page) {
  return page.Facts.Picture.Caption.empty() ? page.PictureName : page.Facts.Picture.Caption;
}

// Previous, the index and next keep their places on every page, in one row
// at any width.
void AddNavigation(TStrings& lines, const TModernPageValues& page) {
  lines.Add("<nav aria-label=\"Pages\">");
  // The first page has no previous link and the last no next: of 27 pages, number 26 is the last.
  // The page's script finds these links by their rel values, so the two must change together.
  if (page.Number > 0)
    lines.Add("<a class=\"prev\" rel=\"prev\" href=\"" + PageFileName(page.Number - 1) + "\">&#8592; Previous</a>");
  lines.Add("<a class=\"up\" href=\"" + std::string(IndexFileName) + "\">All photos</a>");
  if (page.Number < page.Count - 1)
    lines.Add("<a class=\"next\" rel=\"next\" href=\"" + PageFileName(page.Number + 1) + "\">Next &#8594;</a>");
  lines.Add("</nav>");
}

void AddPicture(TStrings& lines, const TModernPageValues& page) {
  const TPictureFacts& facts = page.Facts.Picture;
  std::string image =
      "<img" + Attribute("src", PercentEncode(page.PictureName)) + Attribute("alt", HtmlText(ShownName(page)));
  // A width of 0 means the size is not known. Where it is known, the browser can keep the room
  // free before the picture has loaded.
  if (facts.Width > 0)
    image += Attribute("width", std::to_string(facts.Width)) + Attribute("height", std::to_string(facts.Height));
  lines.Add(image + ">");
}

void AddCaption(TStrings& lines, const TModernPageValues& page) {
  const TPictureFacts& facts = page.Facts.Picture;
  std::string taken;
  if (!facts.Taken.empty()) taken = "Taken " + HtmlText(facts.Taken);
  // The dot separates date and camera only when both are there; a camera alone starts the line.
  if (!facts.Camera.empty()) taken += (taken.empty() ? "" : " &#183; ") + HtmlText(facts.Camera);
  // Returns before the opening tag, so a picture with nothing to tell gets no empty figcaption.
  if (facts.Caption.empty() && page.Facts.Description.empty() && taken.empty()) return;
  lines.Add("<figcaption>");
  if (!facts.Caption.empty()) lines.Add("<p class=\"caption\">" + HtmlText(facts.Caption) + "</p>");
  if (!page.Facts.Description.empty())
    lines.Add("<p class=\"description\">" + HtmlText(page.Facts.Description) + "</p>");
  if (!taken.empty()) lines.Add("<p class=\"facts\">" + taken + "</p>");
  lines.Add("</figcaption>");
}

}  // namespace

// Number counts from 0 and is shown from 1, so number 2 of 27 reads "(3 of 27)". The result is
// raw, dash included, and the caller escapes it whole.
std::string ModernPageTitle(const TModernPageValues& page) {
  const std::string title = page.Title.empty() ? std::string(UntitledAlbum) : page.Title;
  return title + " \u2013 " + ShownName(page) + " (" + std::to_string(page.Number + 1) + " of " +
         std::to_string(page.Count) + ")";
}

// Ends inside the open style element: the caller may add more rules and must then close both style
// and head. The title is written as given and must already be escaped.
void AddModernHead(TStrings& lines, const std::string& title, std::span<const std::string_view> style) {
  lines.Add("<!DOCTYPE html>");
  lines.Add("<html lang=\"en\">");
  lines.Add("<head>");
  lines.Add("<meta charset=\"utf-8\">");
  lines.Add("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
  lines.Add("<meta name=\"generator\" content=\"Velumbra by Orvanne\">");
  lines.Add("<title>" + title + "</title>");
  lines.Add("<style>");
  for (const std::string_view line : ModernCommonStyle) lines.Add(std::string(line));
  // The caller's rules follow the common ones, so at equal weight they win.
  for (const std::string_view line : style) lines.Add(std::string(line));
}

// Title and author are escaped here, but the place is written as given. Without author and place
// the byline is left out.
void AddModernHeader(TStrings& lines, const std::string& title, const std::string& author, const std::string& place) {
  lines.Add("<header>");
  lines.Add("<h1>" + HtmlText(title.empty() ? std::string(UntitledAlbum) : title) + "</h1>");
  std::string byline = author.empty() ? std::string() : "By: " + HtmlText(author);
  if (!place.empty()) byline += (byline.empty() ? "" : " &#183; ") + ("<span class=\"count\">" + place + "</span>");
  if (!byline.empty()) lines.Add("<p class=\"author\">" + byline + "</p>");
  lines.Add("</header>");
}

void AddTreeTrail(TStrings& lines, const TAlbumPlace& place, bool onPage) {
  std::string trail = "<nav class=\"trail\" aria-label=\"Albums\">";
  for (std::size_t i = 0; i < place.Trail.size(); ++i) {
    const TTrailStep& step = place.Trail[i];
    // For Home, 2026, Rome, the index of Rome shows "Rome" as plain text marked as the current
    // page. On a picture's page "Rome" links to that index in the same folder, and the steps
    // before it use their own links in both cases.
    const bool last = i + 1 == place.Trail.size();
    if (i > 0) trail += " &#8250; ";
    if (last && !onPage)
      trail += "<span aria-current=\"page\">" + HtmlText(step.Name) + "</span>";
    else
      trail += "<a href=\"" + (last ? std::string(IndexFileName) : step.Link) + "\">" + HtmlText(step.Name) + "</a>";
  }
  lines.Add(trail + "</nav>");
}

void AddModernPageLines(TStrings& lines, const TModernPageValues& page, const TAlbumPlace* place) {
  AddModernHead(lines, HtmlText(ModernPageTitle(page)), ModernPageStyle);
  // These rules have to go in before the style element is closed below.
  if (place)
    for (const std::string_view line : TreeTrailStyle) lines.Add(std::string(line));
  lines.Add("</style>");
  lines.Add("</head>");
  lines.Add("<body>");
  AddModernHeader(lines, page.Title, page.Author,
                  std::to_string(page.Number + 1) + " of " + std::to_string(page.Count));
  if (place) AddTreeTrail(lines, *place, true);
  AddNavigation(lines, page);
  lines.Add("<main>");
  lines.Add("<figure>");
  AddPicture(lines, page);
  AddCaption(lines, page);
  lines.Add("</figure>");
  lines.Add("</main>");
  lines.Add("<script>");
  // The script looks up the previous and next links as soon as it runs, so it must come after the
  // navigation.
  for (const std::string_view line : ModernPageScript) lines.Add(std::string(line));
  lines.Add("</script>");
  lines.Add("</body>");
  lines.Add("</html>");
}

TModernFacts PictureFacts(const TAlbumValues& values, const TAlbumPlan& plan, std::size_t i, bool webCopy) {
  const std::string path(values.Pictures[i]);
  // Without a store of facts, the picture and its sidecar are both read from disk at each call.
  if (plan.Facts == nullptr) return ReadModernFacts(path, webCopy, plan.Web.MaxSize);
  // A picture the store does not know gets empty facts and is not read here; its sidecar is still
  // looked for.
  std::optional<TKnownPicture> known = plan.Facts->Known(i);
  TPictureFacts picture = known ? std::move(known->Facts) : TPictureFacts{};
  // The page and the index look for the sidecar; once it is known absent, no more.
  if (plan.Facts->SidecarAbsent(i)) return ModernFactsWithoutSidecar(std::move(picture), webCopy, plan.Web.MaxSize);
  bool found = true;
  TModernFacts facts = ModernFactsOf(std::move(picture), path, webCopy, plan.Web.MaxSize, &found);
  // Noted only when the sidecar is missing. One that was found is read again at the next call.
  if (!found) plan.Facts->NoteSidecarAbsent(i);
  return facts;
}

// n must be below the number of planned pictures, as it is used as an index unchecked. For a.jpg,
// b.jpg and a repeated a.jpg, page 2 takes its name and web copy setting from entry 0, but its
// facts are asked for under its own index 2.
TModernPageValues ModernPageValues(const TAlbumValues& values, const TAlbumPlan& plan, int n) {
  const auto i = static_cast<std::size_t>(n);
  const TPlannedFile* picture = &plan.Pictures[i];
  // A picture listed again is shown as its first entry is.
  for (std::size_t k = 0; k < i && picture->Action == TFileAction::Repeat; ++k)
    if (plan.Pictures[k].Name == picture->Name && plan.Pictures[k].Action != TFileAction::Repeat)
      picture = &plan.Pictures[k];
  return {n,
          static_cast<int>(plan.Pictures.size()),
          values.Title,
          values.Author,
          picture->Name,
          PictureFacts(values, plan, i, picture->WebCopy)};
}
