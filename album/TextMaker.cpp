/*
 * Decides whether a page's text needs writing, and writes it to a file that has no name yet,
 * returning the step that names it.
 */
#include "album/TextMaker.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "album/AlbumErrors.h"
#include "base/Digest.h"
#include "base/HandleStream.h"
#include "base/MessageTexts.h"
#include "base/NewFile.h"
#include "base/StopRequest.h"

TFileAction TextAction(const TPlannedPage& planned, std::string_view text) {
  // The sizes are compared first, so a text of another length is never digested.
  const bool same = planned.Action == TFileAction::Replace && planned.Digest != nullptr &&
                    planned.Size == static_cast<std::int64_t>(text.size()) && TDigest::Of(text) == *planned.Digest;
  return same ? TFileAction::Keep : planned.Action;
}

TOrderedJobs::TName TTextMaker::Make(const std::string& name, const TPlannedPage& planned, const std::string& text,
                                     std::string_view made) const {
  CheckStop();
  // Any action but Replace, Keep included, goes on as CreateOnly with no identity to replace, so a
  // text to be kept must not be passed here.
  const TFileIdentity* replaced = planned.Action == TFileAction::Replace ? &planned.Replaced : nullptr;
  auto file = std::make_shared<TNewFile>(FFolder.Handle(), name,
                                         replaced != nullptr ? TNameUse::CreateOrReplace : TNameUse::CreateOnly,
                                         &FPlan.Sources, replaced, &FFolder.Spares());
  if (file->Handle() < 0) throw CreateErrorEx(FFolder, name, file->Error());
  WriteAll(file->Handle(), text.data(), text.size());
  if (!file->CutAt(static_cast<off_t>(text.size()))) throw EWriteError(std::string(MessageTexts::SWriteError), errno);
  // The step takes over the file; it only views made, whose characters must outlive it.
  return FNamer.Naming(std::move(file), name, TFileNamer::BeforeName(static_cast<off_t>(text.size())), {}, made,
                       TDigest::Of(text));
}
