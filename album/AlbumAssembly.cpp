#include "AlbumAssembly.h"

#include <cerrno>

#include "AlbumPicture.h"
#include "Exceptions.h"
#include "FileCopier.h"
#include "FileHandles.h"
#include "MessageTexts.h"
#include "PageFormat.h"
#include "Paths.h"
#include "SourceFiles.h"

namespace {

std::string InFolder(const std::string& folder, const std::string& name) { return folder + PathDelim + name; }

// A copy that would land on a listed picture (its own source included) is
// refused as the copier refuses a copy onto its own source.
void CopyInto(const std::string& source, const std::string& destination, const TSourceFiles& sources) {
  if (sources.Contains(destination))
    throw EFCreateError(Format(MessageTexts::SFCreateError, {ExpandFileName(destination)}));
  CopyFileTo(source, destination);
}

void CopyArrows(const TAlbumValues& values, const TSourceFiles& sources) {
  for (const char* arrow : {"left.bmp", "right.bmp"})
    CopyInto(values.ProgramFolder + arrow, InFolder(values.Folder, arrow), sources);
}

void CopyPictures(const std::string& folder, const std::vector<TAlbumPicture>& pictures,
                  const TSourceFiles& sources, TAlbumProgress* progress) {
  int total = 0;
  for (const auto& picture : pictures) total += picture.Copy ? 1 : 0;
  int copied = 0;
  for (const auto& picture : pictures) {
    if (!picture.Copy) continue;
    CopyInto(picture.Source, InFolder(folder, picture.Name), sources);
    if (progress != nullptr) progress->PictureCopied(++copied, total);
  }
}

void SavePage(const TStrings& pageBuffer, const std::string& path, const TSourceFiles& sources) {
  if (sources.Contains(path))
    throw EFCreateError(Format(MessageTexts::SFCreateErrorEx, {ExpandFileName(path), SysErrorMessage(EBUSY)}));
  pageBuffer.SaveToFile(path);
}

void WritePages(const TAlbumValues& values, const std::vector<TAlbumPicture>& pictures, const TSourceFiles& sources,
                TStrings& pageBuffer, TAlbumProgress* progress) {
  const int count = static_cast<int>(pictures.size());
  for (int n = 0; n < count; ++n) {
    pageBuffer.Clear();
    AddPageLines(pageBuffer, {n, count, values.Title, values.Author, pictures[static_cast<std::size_t>(n)].Name});
    SavePage(pageBuffer, InFolder(values.Folder, PageFileName(n)), sources);
    if (progress != nullptr) progress->PageWritten(n + 1, count);
  }
}

}  // namespace

void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress) {
  const auto pictures = PlanAlbumPictures(values.Pictures);
  const TSourceFiles sources(pictures);
  CopyArrows(values, sources);
  CopyPictures(values.Folder, pictures, sources, progress);
  WritePages(values, pictures, sources, pageBuffer, progress);
}
