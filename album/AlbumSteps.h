#pragma once
// The files of a planned run (AlbumPlan.h) in the order of the run, as the
// run tells them: the arrows, the pictures, the thumbnail folder and the
// thumbnails, the pages, the index. The dry run (DryRun.h) checks them, the
// writer (AlbumWriter.h) makes them; both go through the same steps, so both
// tell the same files in the same order.
//
// The steps are made as they are visited, not kept: an album of many
// thousand pictures holds one step at a time.
#include <cstddef>
#include <functional>
#include <string>

#include "album/AlbumPlan.h"
#include "album/AlbumProgress.h"
#include "album/AlbumValues.h"
#include "base/Strings.h"

// The count of the progress a file adds to once it is told: this file's
// count, of Total.
struct TTally {
  enum TKind { None, Picture, Thumbnail, Page } Kind = None;
  int Told = 0;
  int Total = 0;
};

struct TAlbumStep {
  TAlbumFile File;                        // as it is told; it views the step's strings
  std::size_t Item = 0;                   // the arrow, the listed entry or the page number
  const TPlannedFile* Planned = nullptr;  // of an arrow, a picture or a thumbnail
  const TPlannedPage* Page = nullptr;     // of a page or the index
  bool AfterEarlier = false;              // made only once every file before it is told
  TTally Tally{};
};

class TAlbumSteps {
public:
  TAlbumSteps(const TAlbumValues& values, const TAlbumPlan& plan);

  using TVisit = std::function<void(const TAlbumStep& step)>;
  void ForEach(const TVisit& visit) const;

  TAlbumFile ArrowFile(std::size_t i) const;
  TAlbumFile PictureFile(std::size_t i) const;
  // Before anything is written: each picture that passed over a name.
  void TellTakenNames(TAlbumProgress& progress) const;
  // Clears the page buffer and puts page n into it.
  void FillPage(TStrings& pageBuffer, int n) const;

  const TAlbumValues& Values() const { return FValues; }
  const TAlbumPlan& Plan() const { return FPlan; }

private:
  void VisitCopies(const TVisit& visit) const;
  void VisitThumbnails(const TVisit& visit) const;
  void VisitPages(const TVisit& visit) const;

  const TAlbumValues& FValues;
  const TAlbumPlan& FPlan;
  std::string FArrowSources[2];
};

// Tells a file's count, once the file is told.
void TellTally(const TTally& tally, TAlbumProgress& progress);
