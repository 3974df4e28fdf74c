#pragma once
// The progress line on a terminal: "Copying pictures: k of N", with an index
// "Making thumbnails: k of N", then "Writing pages: k of N", redrawn in place
// at most every tenth of a second, and a closing one-line summary.
#include <chrono>
#include <cstdio>
#include <string>

#include "album/AlbumAssembly.h"

class TProgressLine : public TAlbumProgress {
public:
  explicit TProgressLine(std::FILE* terminal) : FTerminal(terminal) {}

  void PictureCopied(int copied, int total) override;
  void ThumbnailMade(int made, int total) override;
  void PageWritten(int written, int total) override;

  // Replaces the progress with the summary line, `more` at its end.
  void Finish(const std::string& folder, const std::string& more = {});
  // Ends a progress line left standing, so a message can follow on its own line.
  void Abandon();

private:
  void Show(const std::string& text, bool last);

  std::FILE* FTerminal;
  std::chrono::steady_clock::time_point FLastShown{};
  bool FLineOpen = false;
  int FPicturesCopied = 0;
  int FThumbnailsMade = 0;
  bool FIndex = false;
  int FPagesWritten = 0;
};
