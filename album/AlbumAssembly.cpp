#include "AlbumAssembly.h"

#include "AlbumPicture.h"
#include "FileCopier.h"
#include "PageFormat.h"
#include "Paths.h"

namespace {

std::string InFolder(const std::string& folder, const std::string& name) { return folder + PathDelim + name; }

void CopyArrows(const TAlbumValues& values) {
  for (const char* arrow : {"left.bmp", "right.bmp"})
    CopyFileTo(values.ProgramFolder + arrow, InFolder(values.Folder, arrow));
}

void CopyPictures(const std::string& folder, const std::vector<TAlbumPicture>& pictures, TAlbumProgress* progress) {
  int total = 0;
  for (const auto& picture : pictures) total += picture.Copy ? 1 : 0;
  int copied = 0;
  for (const auto& picture : pictures) {
    if (!picture.Copy) continue;
    CopyFileTo(picture.Source, InFolder(folder, picture.Name));
    if (progress != nullptr) progress->PictureCopied(++copied, total);
  }
}

void WritePages(const TAlbumValues& values, const std::vector<TAlbumPicture>& pictures, TStrings& pageBuffer,
                TAlbumProgress* progress) {
  const int count = static_cast<int>(pictures.size());
  for (int n = 0; n < count; ++n) {
    pageBuffer.Clear();
    AddPageLines(pageBuffer, {n, count, values.Title, values.Author, pictures[static_cast<std::size_t>(n)].Name});
    pageBuffer.SaveToFile(InFolder(values.Folder, PageFileName(n)));
    if (progress != nullptr) progress->PageWritten(n + 1, count);
  }
}

}  // namespace

void CreateAlbum(const TAlbumValues& values, TStrings& pageBuffer, TAlbumProgress* progress) {
  const auto pictures = PlanAlbumPictures(values.Pictures);
  CopyArrows(values);
  CopyPictures(values.Folder, pictures, progress);
  WritePages(values, pictures, pageBuffer, progress);
}
