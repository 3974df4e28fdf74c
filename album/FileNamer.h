#pragma once
// Names a file made complete and unnamed (NewFile.h), on the run's thread
// (OrderedJobs.h): it is recorded as pending, named, and recorded under its
// name (RecordWriter.h).
#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "album/AlbumFolder.h"
#include "album/OrderedJobs.h"
#include "album/RecordWriter.h"
#include "base/NewFile.h"

class TFileNamer {
public:
  TFileNamer(const TAlbumFolder& folder, TRecordWriter& record) : FFolder(folder), FRecord(record) {}

  // The step that names the file; `made` must outlive it.
  TOrderedJobs::TName Naming(std::shared_ptr<TNewFile> file, std::string name, const struct stat& written,
                             const TFileStamp& picture, std::string_view made) const;

private:
  void Name(TNewFile& file, const std::string& name, const struct stat& written, const TFileStamp& picture,
            std::string_view made) const;

  const TAlbumFolder& FFolder;
  TRecordWriter& FRecord;
};
