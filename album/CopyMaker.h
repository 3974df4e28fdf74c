#pragma once
// Makes the copy of an arrow or a picture, or its web copy (WebExtras.h), on
// a worker, and names it on the run's thread (OrderedJobs.h).
#include <optional>
#include <string>

#include "album/AlbumFolder.h"
#include "album/AlbumPlan.h"
#include "album/AlbumProgress.h"
#include "album/AlbumValues.h"
#include "album/FileNamer.h"
#include "album/OrderedJobs.h"
#include "album/RecordWriter.h"

class TCopyMaker {
public:
  TCopyMaker(const TAlbumFolder& folder, const TAlbumPlan& plan, const TWebOptions& web, const TFileNamer& namer,
             TRecordWriter& record, TAlbumProgress& progress, bool strict);

  // The copy is made unnamed, given its picture's modification time and
  // checked against its picture; the step returned names it. Unless strict,
  // a picture too damaged for a web copy goes in as a byte copy, and the
  // step tells of its damage.
  // `stamp`: the picture's status as the run planned it, when known; a byte
  // copy is then made without asking for it again (FileCopier.h).
  TOrderedJobs::TName Make(const std::string& path, const TPlannedFile& planned,
                           const TFileStamp* stamp = nullptr) const;
  // A copy adopted from an album written before the record: its picture goes
  // into the record, so that the next run's quick check has it.
  void Adopt(const std::string& path, const std::string& name) const;

private:
  std::optional<TOrderedJobs::TName> MakePlanned(const std::string& path, const TPlannedFile& planned,
                                                 const TFileStamp& stamp) const;

  const TAlbumFolder& FFolder;
  const TAlbumPlan& FPlan;
  const TWebOptions& FWeb;
  const TFileNamer& FNamer;
  TRecordWriter& FRecord;
  TAlbumProgress& FProgress;
  const bool FStrict;
  const std::string FWebCopyMade;
};
