/*
 * Reports a run over a tree of albums by giving each album a TRunReport of its own and adding the
 * lines that concern the tree. AlbumStarted creates that report and hands it to the engine, and
 * AlbumDone closes and drops it. While it exists, Failure goes through it, so an error names the
 * file under way. Listing lines and the summary go to standard output, warnings to standard error.
 */
#include "cli/TreeReport.h"

#include <cstdio>
#include <cstring>

#include "base/MessageTexts.h"
#include "cli/CliTexts.h"
#include "cli/TerminalText.h"

TAlbumProgress* TTreeReport::AlbumStarted(const std::string& albumPath, const std::string& folder,
                                          std::size_t pictures) {
  if (FListFiles)
    std::printf("%s\n", EscapeControls(Format(MessageTexts::SCliTreeAlbum,
                                              {albumPath.empty() ? "." : albumPath, std::to_string(pictures)}))
                            .c_str());
  // No progress line is passed for an album in a tree. The report stays owned here, and the
  // pointer returned is good until AlbumDone or the next AlbumStarted.
  FAlbum = std::make_unique<TRunReport>(folder, FListFiles, nullptr);
  return FAlbum.get();
}

void TTreeReport::AlbumDone() {
  // Without a progress line this prints just the lists of damaged and too large pictures.
  if (!FDryRun) FAlbum->Finish();
  // From here until the next album a failure is told without a file. When an album throws before
  // this call, its report is still there for Failure to use.
  FAlbum.reset();
}

void TTreeReport::FolderMade(const std::string& folder) {
  if (FListFiles) std::printf("%s\n", EscapeControls(Format(MessageTexts::SCliFolderFile, {folder})).c_str());
}

// A gone album that went is listed; one that stays is a warning with what
// keeps it.
void TTreeReport::AlbumGone(const TGoneAlbum& album) {
  // Nothing staying means the whole album goes; a dry run words it as what would happen.
  if (album.Staying.empty()) {
    if (FListFiles)
      std::printf("%s\n",
                  EscapeControls(Format(FDryRun ? MessageTexts::SCliGoneAlbumWouldGo : MessageTexts::SCliGoneAlbumGoes,
                                        {album.Folder}))
                      .c_str());
    return;
  }
  std::string staying;
  for (const std::string& name : album.Staying) staying += (staying.empty() ? "" : ", ") + name;
  std::fprintf(stderr, "velumbra-album: %s\n",
               EscapeControls(Format(MessageTexts::SCliGoneAlbumStays, {album.Folder, staying})).c_str());
}

std::string TTreeReport::Failure(const std::string& message, int systemError) const {
  // Both ways escape the message, so the caller must print it without escaping it again.
  return FAlbum ? FAlbum->Failure(message, systemError) : EscapeControls(WithSystemReason(message, systemError));
}

void TTreeReport::Warnings(const TTreeSummary& summary) const {
  for (const TTreeWarning& warning : summary.Warnings)
    std::fprintf(stderr, "velumbra-album: %s\n",
                 EscapeControls(Format(MessageTexts::SCliTreeWarning,
                                       {warning.Path.empty() ? "." : warning.Path, std::strerror(warning.Error)}))
                     .c_str());
}

void TTreeReport::Finish(const std::string& folder, const TTreeSummary& summary) const {
  // A dry run has written nothing to sum up.
  if (FDryRun) return;
  std::printf("%s\n", EscapeControls(Format(MessageTexts::SCliTreeSummary,
                                            {folder, std::to_string(summary.Albums), std::to_string(summary.Pictures),
                                             std::to_string(summary.SkippedFiles)}))
                          .c_str());
}
