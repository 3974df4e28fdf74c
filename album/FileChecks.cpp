/*
 * Looks for what would stop a run before it writes, and reports it by throwing; a normal return
 * means no obstacle was found. CheckWritable tests the folder as a whole, while CheckCopy and
 * CheckThumbnail take one step each, opening the source before testing the name, so a source that
 * cannot be opened is reported first.
 */
#include "album/FileChecks.h"

#include <cassert>
#include <string>

#include "album/AlbumErrors.h"
#include "album/FileCopier.h"
#include "album/PageFormat.h"
#include "album/WebExtras.h"
#include "base/FileHandle.h"
#include "base/NewFile.h"

void TFileChecks::CheckWritable(TAlbumProgress& progress) const {
  const int error = FFolder.WriteError();
  if (error == 0) return;
  const TAlbumPlan& plan = FSteps.Plan();
  // Arrows come before pictures: if only the second picture is to be written, the failure is told
  // at that one.
  for (std::size_t i = 0; i < ArrowNames.size(); ++i)
    if (Writes(plan.Arrows[i].Action)) FailCopy(FSteps.ArrowFile(i), error, progress);
  for (std::size_t i = 0; i < plan.Pictures.size(); ++i)
    if (Writes(plan.Pictures[i].Action)) FailCopy(FSteps.PictureFile(i), error, progress);
  // With no arrow or picture to write, the first page stands for the failure, or the record if
  // there are no pages. Once error is nonzero this method cannot return.
  const std::string name = plan.Pages.empty() ? plan.Record.Name : PageFileName(0);
  progress.FileStarted({TFileKind::Page, {}, name, TFileAction::Create});
  throw CreateErrorEx(FFolder, name, error);
}

void TFileChecks::FailCopy(const TAlbumFile& file, int error, TAlbumProgress& progress) const {
  progress.FileStarted(file);
  const TFileHandle source(OpenCopySource(std::string(file.Source)));  // a missing source is told first
  throw CreateError(FFolder, std::string(file.Name), error);
}

void TFileChecks::CheckCopy(const TAlbumStep& step) const {
  assert(step.Planned != nullptr && Writes(step.Planned->Action));
  const TFileHandle source(OpenCopySource(std::string(step.File.Source)));
  if (!FFolder.Handle().Opened()) return;  // a folder still to be made holds nothing in the way
  const TPlannedFile& planned = *step.Planned;
  // Refusal gives an error number, or 0 when the name can be used.
  if (const int refusal = TNewFile::Refusal(FFolder.Handle(), planned.Name, NameUseOf(planned), &FSteps.Plan().Sources))
    throw CreateError(FFolder, planned.Name, refusal);
}

void TFileChecks::CheckThumbnail(const TAlbumStep& step) const {
  assert(step.Planned != nullptr && Writes(step.Planned->Action));
  const TFileHandle source(OpenCopySource(std::string(step.File.Source)));
  if (FFolder.Thumbnails() == nullptr) return;
  const TPlannedFile& planned = *step.Planned;
  // The lookup is made inside the thumbnail folder and needs the name without its folder, while
  // the error tells the full planned name.
  const std::string name(NameInThumbnailFolder(planned.Name));
  if (const int refusal = TNewFile::Refusal(*FFolder.Thumbnails(), name, NameUseOf(planned), &FSteps.Plan().Sources))
    throw CreateErrorEx(FFolder, planned.Name, refusal);
}
