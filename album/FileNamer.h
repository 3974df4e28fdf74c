#pragma once
// Names a file made complete and unnamed (NewFile.h), on the run's thread
// (OrderedJobs.h): it is recorded as pending (announced as it is made, written
// with the pending lines of the files made ahead), named, and recorded under
// its name (RecordWriter.h), with the digest of its bytes when the album
// generated it.
#include <sys/stat.h>

#include <cstdint>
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

  // The step that names the file, announcing its pending line now; `made`
  // must outlive it. `digest` is that of a generated file's bytes, none for a
  // byte copy. `written` may be BeforeName's.
  TOrderedJobs::TName Naming(std::shared_ptr<TNewFile> file, std::string name, const struct stat& written,
                             const TFileStamp& picture, std::string_view made,
                             std::optional<TDigestValue> digest) const;
  // What a pending line needs of a file before its name, without asking the
  // system: its size and modification time. Until named the file is known by
  // its content (its digest, or a copy's size and time), not by which file it is.
  static struct stat BeforeName(off_t size, const struct timespec& modified = {});
  // The digest of a file a library wrote (a thumbnail, a web copy), read back
  // from the page cache.
  TDigestValue DigestOfWritten(const TNewFile& file, const std::string& name) const;
  // The step that records a file of the user's with the very bytes the album
  // writes at its name as the album's.
  TOrderedJobs::TName Adopting(std::string name, std::string_view made, TDigestValue digest) const;

private:
  void Name(TNewFile& file, const std::string& name, const TFileStamp& picture, std::string_view made,
            const TDigestValue* digest, std::uint64_t ticket) const;

  const TAlbumFolder& FFolder;
  TRecordWriter& FRecord;
};
