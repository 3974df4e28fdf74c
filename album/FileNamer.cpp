#include "album/FileNamer.h"

#include <cerrno>

#include "album/AlbumErrors.h"

TOrderedJobs::TName TFileNamer::Naming(std::shared_ptr<TNewFile> file, std::string name, const struct stat& written,
                                       const TFileStamp& picture, std::string_view made) const {
  return [this, file = std::move(file), name = std::move(name), written, picture, made] {
    Name(*file, name, written, picture, made);
  };
}

void TFileNamer::Name(TNewFile& file, const std::string& name, const struct stat& written, const TFileStamp& picture,
                      std::string_view made) const {
  FRecord.Pending(name, written, picture, made);
  if (!file.Commit()) throw CreateErrorEx(FFolder, name, errno);
  FRecord.Named(name, file.Written(), picture, made);
}
