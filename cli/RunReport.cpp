/*
 * Tells a run as it happens: callbacks from the album engine become listing lines on standard
 * output, updates of the progress line and messages on standard error. Two tables give a file its
 * verb and its reason, and FileLine joins them into one listing line. FileStarted and FileDone
 * bracket the file under way, so that Failure can say what was being done when an error came
 * between them. Pictures told of as damaged or too large are remembered in FTold, warned about
 * once and listed again by Finish. Names pass through EscapeControls before they are printed.
 */
#include "cli/RunReport.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/FullStop.h"
#include "base/Paths.h"
#include "cli/CliTexts.h"
#include "cli/TerminalText.h"

namespace {

struct TActionWords {
  TFileAction Action;
  const char* Verb;
};

// Several actions share a verb: Identical reads "keep" like Keep, and InPlace and Repeat both read
// "skip". The reason in brackets tells them apart.
constexpr TActionWords ActionWords[] = {
    {TFileAction::Create, "create"},  {TFileAction::Replace, "replace"}, {TFileAction::Keep, "keep"},
    {TFileAction::Identical, "keep"}, {TFileAction::InPlace, "skip"},    {TFileAction::Repeat, "skip"},
    {TFileAction::Remove, "remove"},
};

// Why a file is treated so; the first row that fits gives it, a row without
// kinds fits any file. No row, no reason.
struct TReason {
  TFileAction Action;
  // The lists refer to arrays that live as long as the table itself, which is why the table stands
  // at namespace scope.
  std::initializer_list<TFileKind> Kinds;
  const char* Text;
};

// The order of rows matters: a row without kinds must follow the rows of the same action that name
// kinds, or it would hide them. A removed page passes the thumbnail, index and folder rows and
// ends at "beyond the last page".
const TReason Reasons[] = {
    {TFileAction::Keep, {TFileKind::Page, TFileKind::Index}, "unchanged"},
    {TFileAction::Keep,
     {TFileKind::WebCopy, TFileKind::Thumbnail, TFileKind::CleanCopy},
     "unchanged since it was made"},
    {TFileAction::Keep, {}, "unchanged since it was copied"},
    {TFileAction::Create, {TFileKind::WebCopy}, "web copy"},
    {TFileAction::Replace, {TFileKind::WebCopy}, "web copy"},
    {TFileAction::Create, {TFileKind::CleanCopy}, "without its location"},
    {TFileAction::Replace, {TFileKind::CleanCopy}, "without its location"},
    {TFileAction::Identical, {}, "same bytes"},
    {TFileAction::InPlace, {}, "already in the album folder"},
    {TFileAction::Repeat, {}, "listed before"},
    {TFileAction::Remove, {TFileKind::Thumbnail}, "the index no longer shows it"},
    {TFileAction::Remove, {TFileKind::Index}, "the album has no index now"},
    {TFileAction::Remove, {TFileKind::Folder}, "nothing is left in it"},
    {TFileAction::Remove, {}, "beyond the last page"},
};

const char* VerbFor(TFileAction action) {
  for (const auto& words : ActionWords)
    if (words.Action == action) return words.Verb;
  // An action without a row would read "create", so a new action needs its row in the table.
  return ActionWords[0].Verb;
}

const char* ReasonFor(const TAlbumFile& file) {
  for (const auto& reason : Reasons) {
    if (reason.Action != file.Action) continue;
    if (reason.Kinds.size() == 0 ||
        std::find(reason.Kinds.begin(), reason.Kinds.end(), file.Kind) != reason.Kinds.end())
      return reason.Text;
  }
  // Reached for a plain picture being created, for example: the Create rows name only web copies
  // and clean copies.
  return nullptr;
}

// What the run is doing with a file, for a failure's message.
std::string DoingWith(const TAlbumFile& file, const std::string& target) {
  const std::string source(file.Source);
  // Tested before the kind, since a thumbnail being removed would otherwise be told as one being
  // made.
  if (file.Action == TFileAction::Remove) return Format(MessageTexts::SCliRemovingFile, {target});
  switch (file.Kind) {
    case TFileKind::Page:
    case TFileKind::Index: return Format(MessageTexts::SCliWritingFile, {target});
    case TFileKind::Folder: return Format(MessageTexts::SCliFolderFile, {target});
    case TFileKind::WebCopy: return Format(MessageTexts::SCliWebCopyFile, {source, target});
    case TFileKind::CleanCopy: return Format(MessageTexts::SCliCleanCopyFile, {source, target});
    case TFileKind::Thumbnail: return Format(MessageTexts::SCliThumbnailFile, {source, target});
    // Both kinds are copied as they are and take the wording after the switch. With no default
    // label, a compiler that checks switches over enums can point out a new kind.
    case TFileKind::Arrow:
    case TFileKind::Picture: break;
  }
  return Format(MessageTexts::SCliCopyingFile, {source, target});
}

// The metadata a published picture's copy keeps, by name; empty for none.
std::string KeptNames(const TPictureMetadata& kept) {
  const std::pair<bool, const char*> names[] = {
      {kept.Location, "location"},       {kept.DateTaken, "date taken"},         {kept.Camera, "camera"},
      {kept.Orientation, "orientation"}, {kept.ColourProfile, "colour profile"}, {kept.Copyright, "copyright"},
  };
  // With a location and a camera kept, the list becomes "location, camera".
  std::string list;
  for (const auto& [has, name] : names)
    if (has) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

}  // namespace

std::string FileLine(const TAlbumFile& file) {
  std::string line = std::string(VerbFor(file.Action)) + " " + std::string(file.Name);
  if (!file.Source.empty()) line += " from " + std::string(file.Source);
  std::string why = ReasonFor(file) ? ReasonFor(file) : "";
  // The kept metadata follows the reason after a semicolon, or stands alone when there is none:
  // "(web copy; keeps camera)" or "(keeps camera)". A file without Kept, or with nothing kept in
  // it, adds nothing.
  if (const std::string kept = file.Kept ? KeptNames(*file.Kept) : ""; !kept.empty())
    why += (why.empty() ? "keeps " : "; keeps ") + kept;
  if (!why.empty()) line += " (" + why + ")";
  return EscapeControls(line);
}

// The progress line is owned here and may be null, when none is wanted; its uses test for that.
TRunReport::TRunReport(std::string folder, bool listFiles, std::unique_ptr<TProgressLine> progressLine)
    : FFolder(std::move(folder)), FListFiles(listFiles), FProgressLine(std::move(progressLine)) {}

std::string TRunReport::InFolder(std::string_view name) const {
  return IncludeTrailingPathDelimiter(FFolder) + std::string(name);
}

void TRunReport::FileStarted(const TAlbumFile& file) {
  // The strings are copied because Failure may need them after the caller's file is gone.
  // Assigning into the same two strings lets them reuse their memory from file to file.
  FDoing.Any = true;
  FDoing.Kind = file.Kind;
  FDoing.Action = file.Action;
  FDoing.Source.assign(file.Source);
  FDoing.Name.assign(file.Name);
}

void TRunReport::FileDone(const TAlbumFile& file) {
  // Cleared even when nothing is listed; otherwise a later failure between files would be blamed
  // on this one.
  FDoing.Any = false;
  if (!FListFiles) return;
  std::printf("%s\n", FileLine(file).c_str());
  // Flushed line by line, so that a reader behind a pipe sees each file as it is done.
  std::fflush(stdout);
}

void TRunReport::PictureCopied(int copied, int total) {
  if (FProgressLine) FProgressLine->PictureCopied(copied, total);
}

void TRunReport::ThumbnailMade(int made, int total) {
  if (FProgressLine) FProgressLine->ThumbnailMade(made, total);
}

void TRunReport::PageWritten(int written, int total) {
  if (FProgressLine) FProgressLine->PageWritten(written, total);
}

void TRunReport::Warning(const std::string& message) {
  // The progress line is ended first, or the warning would run on from the text standing on the
  // terminal.
  if (FProgressLine) FProgressLine->Abandon();
  const std::string line = Format(MessageTexts::SCliWarning, {message});
  std::fprintf(stderr, "velumbra-album: %s\n", AddFullStop(EscapeControls(line)).c_str());
}

void TRunReport::NameTaken(const TAlbumFile& picture, std::string_view taken) {
  if (FProgressLine) FProgressLine->Abandon();
  // The arguments are the file that has the name, the picture's source and the name the picture
  // gets instead, the first and last with the album folder in front.
  const std::string line =
      Format(picture.Kind == TFileKind::WebCopy ? MessageTexts::SCliWebCopyNameTaken : MessageTexts::SCliNameTaken,
             {InFolder(taken), picture.Source, InFolder(picture.Name)});
  std::fprintf(stderr, "velumbra-album: %s\n", AddFullStop(EscapeControls(line)).c_str());
}

void TRunReport::StaleCopy(std::string_view name) {
  if (FProgressLine) FProgressLine->Abandon();
  const std::string line = Format(MessageTexts::SCliStaleCopy, {InFolder(name)});
  std::fprintf(stderr, "velumbra-album: %s\n", AddFullStop(EscapeControls(line)).c_str());
}

TRunReport::TToldPicture* TRunReport::Told(std::string_view picture) {
  // A linear search, as only pictures with trouble are in the list. The pointer returned is into
  // the vector, so it must not be kept across a push_back.
  const auto told = std::find_if(FTold.begin(), FTold.end(), [&](const TToldPicture& p) { return p.Path == picture; });
  return told != FTold.end() ? &*told : nullptr;
}

void TRunReport::PictureDamaged(std::string_view picture, const std::string& problem, bool decoded) {
  // The first telling wins: a second report for the same path neither warns again nor changes how
  // the picture is listed.
  if (Told(picture) != nullptr) return;
  FTold.push_back({std::string(picture), false});
  Warning(Format(decoded ? MessageTexts::SCliDamagedShown : MessageTexts::SCliDamagedCopied,
                 {std::string(picture), problem}));
}

// Its web copy may have told it already, with its reason, as damaged.
void TRunReport::PictureTooLarge(std::string_view picture, const std::string& problem) {
  if (TToldPicture* told = Told(picture)) {
    // No second warning, but the picture moves from the damaged list to the too large one at the
    // end, so it is listed once.
    told->TooLarge = true;
    return;
  }
  FTold.push_back({std::string(picture), true});
  Warning(Format(MessageTexts::SCliTooLargeCopied, {std::string(picture), problem}));
}

// The system's reason goes after the message unless the message gives it.
std::string WithSystemReason(const std::string& message, int systemError) {
  if (systemError == 0) return message;
  const std::string reason = std::strerror(systemError);
  // "Stream write error: No space left on device" stays as it is when the number is ENOSPC, while
  // "Stream write error" alone gets the reason added.
  return message.ends_with(reason) ? message : message + ": " + reason;
}

std::string TRunReport::Failure(const std::string& message, int systemError) const {
  const std::string failure = WithSystemReason(message, systemError);
  // Between files there is nothing to name, so the message stands without one.
  if (!FDoing.Any) return EscapeControls(failure);
  const TAlbumFile file{FDoing.Kind, FDoing.Source, FDoing.Name, FDoing.Action};
  return EscapeControls(DoingWith(file, InFolder(FDoing.Name)) + ": " + failure);
}

void TRunReport::LocationsPublished(int pictures) { FLocations = pictures; }

void TRunReport::Finish() {
  // A count of -1 means no locations were reported and adds nothing to the summary; a reported 0
  // is still told. Without a progress line there is no summary, but the lists below are printed
  // all the same.
  if (FProgressLine)
    FProgressLine->Finish(EscapeControls(FFolder),
                          FLocations < 0 ? "" : Format(MessageTexts::SCliLocations, {std::to_string(FLocations)}));
  ListPictures(MessageTexts::SCliDamagedList, MessageTexts::SCliDamagedOne, false);
  ListPictures(MessageTexts::SCliTooLargeList, MessageTexts::SCliTooLargeOne, true);
}

void TRunReport::ListPictures(std::string_view heading, std::string_view headingOfOne, bool tooLarge) const {
  // Counted first, because the heading comes before the paths and has its own wording for a single
  // picture. An empty list prints no heading.
  const auto count =
      std::count_if(FTold.begin(), FTold.end(), [&](const TToldPicture& p) { return p.TooLarge == tooLarge; });
  if (count == 0) return;
  const std::string told = count == 1 ? std::string(headingOfOne) : Format(heading, {std::to_string(count)});
  std::fprintf(stderr, "velumbra-album: %s\n", EscapeControls(told).c_str());
  for (const auto& picture : FTold)
    if (picture.TooLarge == tooLarge) std::fprintf(stderr, "  %s\n", EscapeControls(picture.Path).c_str());
}

void TRunReport::Abandon() {
  if (FProgressLine) FProgressLine->Abandon();
}
