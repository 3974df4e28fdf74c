/*
 * Splits the naming of a file in two: its pending line is announced at once, and a closure
 * returned to the caller later commits the file and records it. The closures keep a bare pointer
 * to this namer, so it must outlive them.
 */
#include "album/FileNamer.h"

#include <cerrno>

#include "album/AlbumErrors.h"

TOrderedJobs::TName TFileNamer::Naming(std::shared_ptr<TNewFile> file, std::string name, const struct stat& written,
                                       const TFileStamp& picture, std::string_view made,
                                       std::optional<TDigestValue> digest) const {
  // Announced before the closure is built, since the closure moves name away.
  const std::uint64_t ticket = FRecord.Announce(name, written, picture, made, digest ? &*digest : nullptr);
  return [this, file = std::move(file), name = std::move(name), picture, made, digest, ticket] {
    Name(*file, name, picture, made, digest ? &*digest : nullptr, ticket);
  };
}

struct stat TFileNamer::BeforeName(off_t size, const struct timespec& modified) {
  struct stat status {};
  status.st_size = size;
  status.st_mtim = modified;
  return status;
}

TDigestValue TFileNamer::DigestOfWritten(const TNewFile& file, const std::string& name) const {
  const auto digest = TDigest::OfFile(file.Handle());
  if (!digest) throw CreateErrorEx(FFolder, name, errno);
  return *digest;
}

TOrderedJobs::TName TFileNamer::Adopting(std::string name, std::string_view made, TDigestValue digest) const {
  return [this, name = std::move(name), made, digest] {
    // Asked when the step runs, not when it is made: a file gone by then is left unrecorded.
    struct stat entry {};
    if (FFolder.Entry(name, entry)) FRecord.Named(name, entry, {}, made, &digest);
  };
}

void TFileNamer::Name(TNewFile& file, const std::string& name, const TFileStamp& picture, std::string_view made,
                      const TDigestValue* digest, std::uint64_t ticket) const {
  // The ticket comes before the name appears, the record only after Commit succeeded.
  FRecord.BeforeNaming(ticket);
  if (!file.Commit(true)) throw CreateErrorEx(FFolder, name, errno);
  FRecord.Named(name, file.Written(), picture, made, digest);
}
