#pragma once
// Names a file made complete and unnamed (NewFile.h), on the run's thread
// (OrderedJobs.h): it is recorded as pending, named, and recorded under its
// name (RecordWriter.h), with the digest of its bytes when the album
// generated it.
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "album/AlbumFolder.h"
#include "album/OrderedJobs.h"
#include "album/RecordWriter.h"
#include "base/Digest.h"
#include "base/NewFile.h"

class TFileNamer {
public:
  TFileNamer(const TAlbumFolder& folder, TRecordWriter& record) : FFolder(folder), FRecord(record) {}

  // The step that names the file; `made` must outlive it. `digest` is that
  // of a generated file's bytes, none for a byte copy.
  TOrderedJobs::TName Naming(std::shared_ptr<TNewFile> file, std::string name, const struct stat& written,
                             const TFileStamp& picture, std::string_view made,
                             std::optional<TDigestValue> digest) const;
  // The digest of a file a library wrote (a thumbnail, a web copy), read back
  // from the page cache.
  TDigestValue DigestOfWritten(const TNewFile& file, const std::string& name) const;
  // The step that records a file of the user's with the very bytes the album
  // writes at its name as the album's.
  TOrderedJobs::TName Adopting(std::string name, std::string_view made, TDigestValue digest) const;

private:
  void Name(TNewFile& file, const std::string& name, const struct stat& written, const TFileStamp& picture,
            std::string_view made, const TDigestValue* digest) const;

  const TAlbumFolder& FFolder;
  TRecordWriter& FRecord;
};
