#pragma once
// What velumbra-album tells of a tree of albums: each album's run as a
// single album's (RunReport.h), its per-file lines with --verbose or
// --dry-run, a line for each album when listing, the folders that could not
// be read, and one summary for the whole tree.
#include <memory>
#include <string>

#include "album/TreeRun.h"
#include "cli/RunReport.h"

class TTreeReport : public TTreeProgress {
public:
  TTreeReport(bool listFiles, bool dryRun) : FListFiles(listFiles), FDryRun(dryRun) {}

  TAlbumProgress* AlbumStarted(const std::string& albumPath, const std::string& folder, std::size_t pictures) override;
  void AlbumDone() override;
  void FolderMade(const std::string& folder) override;
  void AlbumGone(const TGoneAlbum& album) override;

  // The failure's message, told by the album under way when there is one.
  std::string Failure(const std::string& message, int systemError = 0) const;
  void Warnings(const TTreeSummary& summary) const;
  void Finish(const std::string& folder, const TTreeSummary& summary) const;

private:
  bool FListFiles;
  bool FDryRun;
  std::unique_ptr<TRunReport> FAlbum;
};
