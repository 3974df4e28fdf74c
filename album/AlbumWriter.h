#pragma once
// The run that writes (AlbumAssembly.h): it goes through the steps of the
// plan (AlbumSteps.h), has each file made on the workers by its maker
// (TCopyMaker, TThumbnailMaker, TTextMaker) and named, recorded and told in
// the order of the run (OrderedJobs.h), and at the end removes what the
// earlier album left (TCleanUp). The record (RecordWriter.h) is started
// anew when the run first adds a line to it, after the temporary files of
// stopped runs are removed as the writer begins.
#include <memory>

#include "album/AlbumFolder.h"
#include "album/AlbumProgress.h"
#include "album/AlbumRun.h"
#include "album/AlbumSteps.h"
#include "album/CleanUp.h"
#include "album/CopyMaker.h"
#include "album/FileNamer.h"
#include "album/LeftOvers.h"
#include "album/OrderedJobs.h"
#include "album/RecordWriter.h"
#include "album/TextMaker.h"
#include "album/ThumbnailMaker.h"
#include "base/Strings.h"

class TAlbumWriter {
public:
  TAlbumWriter(const TAlbumFolder& folder, const TAlbumSteps& steps, const TLeftOvers& leftOvers,
               TAlbumProgress& progress, const TAlbumRun& run);
  TAlbumWriter(const TAlbumWriter&) = delete;
  TAlbumWriter& operator=(const TAlbumWriter&) = delete;

  // Every file of the steps; a failed page leaves that page in the buffer.
  void Write(TStrings& pageBuffer);
  void CleanUp();

private:
  void Add(const TAlbumStep& step, TStrings& pageBuffer);
  void AddJob(const TAlbumFile& file, TOrderedJobs::TMake make, TOrderedJobs::TTold told, std::string ownName = {});
  void AddCopy(const TAlbumStep& step);
  void AddThumbnail(const TAlbumStep& step);
  void AddPage(const TAlbumStep& step, TStrings& pageBuffer);
  void WriteIndex(const TAlbumStep& step);
  void RecordFacts();
  TOrderedJobs::TTold Told(const TAlbumStep& step);

  const TAlbumFolder& FFolder;
  const TAlbumSteps& FSteps;
  const TLeftOvers& FLeftOvers;
  TAlbumProgress& FProgress;
  const TAlbumRun& FRun;
  std::unique_ptr<TRecordWriter> FRecord;
  const TFileNamer FNamer;
  const TCopyMaker FCopies;
  TThumbnailMaker FThumbnails;
  const TTextMaker FTexts;
  const TCleanUp FCleanUp;
  bool FFactsRecorded = false;
  TOrderedJobs FJobs;  // last: its workers stop before the record and the rest go
};
