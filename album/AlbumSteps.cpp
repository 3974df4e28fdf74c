/*
 * Turns a finished plan into the ordered steps of a run and hands them to a visitor one by one;
 * this code writes no file itself. ForEach fixes the order: arrows, pictures, then the thumbnail
 * folder and thumbnails if there is an index, then the pages, and the index last. A step carries
 * its file, its planned entry and, for the counted kinds, a tally that TellTally later turns into
 * a progress call. FillPage builds a page's text separately, on request.
 */
#include "album/AlbumSteps.h"

#include <cassert>

#include "album/IndexPage.h"
#include "album/ModernPage.h"
#include "album/PageFormat.h"

namespace {

// A repeated picture still gets its step and its page; it is only left out of the count.
bool IsCounted(const TPlannedFile& picture) { return picture.Action != TFileAction::Repeat; }

// A picture of a kind that gets no thumbnail has none to tell, and a
// picture listed before has had its own.
bool HasThumbnail(const TPlannedThumbnail& thumbnail) {
  return !thumbnail.File.Name.empty() && thumbnail.File.Action != TFileAction::Repeat;
}

}  // namespace

TAlbumSteps::TAlbumSteps(const TAlbumValues& values, const TAlbumPlan& plan) : FValues(values), FPlan(plan) {
  assert(plan.Pictures.size() == values.Pictures.size() && plan.Pages.size() == values.Pictures.size());
  // With an index the plan holds one or two thumbnails per picture, the second set following the
  // whole first set in the same picture order.
  assert(!plan.Index || plan.Thumbnails.size() == values.Pictures.size() ||
         plan.Thumbnails.size() == 2 * values.Pictures.size());
  // Nothing is put between folder and name, so the separator has to be in one of them already.
  for (std::size_t i = 0; i < ArrowNames.size(); ++i) FArrowSources[i] = values.ProgramFolder + ArrowNames[i];
}

TAlbumFile TAlbumSteps::ArrowFile(std::size_t i) const {
  return {TFileKind::Arrow, FArrowSources[i], FPlan.Arrows[i].Name, FPlan.Arrows[i].Action};
}

TAlbumFile TAlbumSteps::PictureFile(std::size_t i) const {
  const TPlannedFile& planned = FPlan.Pictures[i];
  // A picture marked both as web copy and as cleaned is told as a web copy.
  const TFileKind kind = planned.WebCopy   ? TFileKind::WebCopy
                         : planned.Cleaned ? TFileKind::CleanCopy
                                           : TFileKind::Picture;
  // The last field is null unless the plan is published.
  return {kind, FValues.Pictures[i], planned.Name, planned.Action, FPlan.Published ? &planned.Kept : nullptr};
}

void TAlbumSteps::TellTakenNames(TAlbumProgress& progress) const {
  for (const auto& taken : FPlan.TakenNames) progress.NameTaken(PictureFile(taken.Picture), taken.Name);
}

void TAlbumSteps::FillPage(TStrings& pageBuffer, int n) const {
  // The buffer is reused from page to page, so the lines of the page before have to go first.
  pageBuffer.Clear();
  if (FPlan.Web.Modern()) return AddModernPageLines(pageBuffer, ModernPageValues(FValues, FPlan, n), FPlan.Web.Place);
  AddPageLines(pageBuffer, {n, static_cast<int>(FPlan.Pictures.size()), FValues.Title, FValues.Author,
                            FPlan.Pictures[static_cast<std::size_t>(n)].Name});
}

void TAlbumSteps::ForEach(const TVisit& visit) const {
  VisitCopies(visit);
  if (!FPlan.Index) return VisitPages(visit);
  VisitThumbnails(visit);
  VisitPages(visit);
  TAlbumStep index{{TFileKind::Index, {}, IndexFileName, FPlan.IndexPage.Action}};
  index.Page = &FPlan.IndexPage;
  index.AfterEarlier = true;
  visit(index);
}

void TAlbumSteps::VisitCopies(const TVisit& visit) const {
  for (std::size_t i = 0; i < ArrowNames.size() && FPlan.CopiesArrows; ++i) {
    TAlbumStep arrow{ArrowFile(i), i, &FPlan.Arrows[i]};
    visit(arrow);
  }
  int total = 0;
  for (const auto& picture : FPlan.Pictures) total += IsCounted(picture) ? 1 : 0;
  int told = 0;
  for (std::size_t i = 0; i < FPlan.Pictures.size(); ++i) {
    TAlbumStep picture{PictureFile(i), i, &FPlan.Pictures[i]};
    // For pictures A, B, A the total is 2: the steps tell 1 of 2 and 2 of 2, and the second A gets
    // no tally here.
    if (IsCounted(FPlan.Pictures[i])) picture.Tally = {TTally::Picture, ++told, total};
    visit(picture);
  }
}

// The thumbnail folder is made once every copy is told, and the thumbnails
// once it stands.
void TAlbumSteps::VisitThumbnails(const TVisit& visit) const {
  if (FPlan.ThumbnailFolder == TFileAction::Create) {
    TAlbumStep folder{{TFileKind::Folder, {}, ThumbnailFolderName, TFileAction::Create}};
    folder.AfterEarlier = true;
    visit(folder);
  }
  int total = 0;
  for (const auto& thumbnail : FPlan.Thumbnails) total += HasThumbnail(thumbnail) ? 1 : 0;
  int told = 0;
  for (std::size_t i = 0; i < FPlan.Thumbnails.size(); ++i) {
    const TPlannedFile& planned = FPlan.Thumbnails[i].File;
    if (!HasThumbnail(FPlan.Thumbnails[i])) continue;
    // The remainder leads the second set back to its pictures: with 3 pictures, thumbnail 4
    // belongs to picture 1.
    const std::string_view picture = FValues.Pictures[i % FValues.Pictures.size()];
    TAlbumStep thumbnail{{TFileKind::Thumbnail, picture, planned.Name, planned.Action}, i, &planned};
    // Must be read before the next line raises the count. It marks the first thumbnail visited,
    // which need not be the first in the plan.
    thumbnail.AfterEarlier = told == 0;
    thumbnail.Tally = {TTally::Thumbnail, ++told, total};
    visit(thumbnail);
  }
}

// Every copy is told before the first page, so a failed copy leaves the page
// buffer as it was.
void TAlbumSteps::VisitPages(const TVisit& visit) const {
  const int count = static_cast<int>(FPlan.Pages.size());
  for (int n = 0; n < count; ++n) {
    const std::string name = PageFileName(n);
    const TPlannedPage& planned = FPlan.Pages[static_cast<std::size_t>(n)];
    TAlbumStep page{{TFileKind::Page, {}, name, planned.Action}, static_cast<std::size_t>(n)};
    page.Page = &planned;
    page.AfterEarlier = n == 0;
    // Pages are numbered from 0 but told from 1, and those of repeated pictures count too.
    page.Tally = {TTally::Page, n + 1, count};
    visit(page);
  }
}

void TellTally(const TTally& tally, TAlbumProgress& progress) {
  switch (tally.Kind) {
    case TTally::None: return;
    case TTally::Picture: return progress.PictureCopied(tally.Told, tally.Total);
    case TTally::Thumbnail: return progress.ThumbnailMade(tally.Told, tally.Total);
    case TTally::Page: return progress.PageWritten(tally.Told, tally.Total);
  }
}
