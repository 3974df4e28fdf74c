#include "album/FileNamer.h"

#include <cerrno>

#include "album/AlbumErrors.h"

TOrderedJobs::TName TFileNamer::Naming(std::shared_ptr<TNewFile> file, std::string name, const struct stat& written,
                                       const TFileStamp& picture, std::string_view made,
                                       std::optional<TDigestValue> digest) const {
  return [this, file = std::move(file), name = std::move(name), written, picture, made, digest] {
    Name(*file, name, written, picture, made, digest ? &*digest : nullptr);
  };
}

TDigestValue TFileNamer::DigestOfWritten(const TNewFile& file, const std::string& name) const {
  const auto digest = TDigest::OfFile(file.Handle());
  if (!digest) throw CreateErrorEx(FFolder, name, errno);
  return *digest;
}

TOrderedJobs::TName TFileNamer::Adopting(std::string name, std::string_view made, TDigestValue digest) const {
  return [this, name = std::move(name), made, digest] {
    struct stat entry {};
    if (FFolder.Entry(name, entry)) FRecord.Named(name, entry, {}, made, &digest);
  };
}

void TFileNamer::Name(TNewFile& file, const std::string& name, const struct stat& written, const TFileStamp& picture,
                      std::string_view made, const TDigestValue* digest) const {
  FRecord.Pending(name, written, picture, made, digest);
  if (!file.Commit()) throw CreateErrorEx(FFolder, name, errno);
  FRecord.Named(name, file.Written(), picture, made, digest);
}
