/*
 * Shows a run's progress on one terminal line that is overwritten in place, then replaces it with
 * a summary. The three reporting methods store their count before drawing, so Finish has the right
 * totals even when a redraw was skipped.
 */
#include "cli/ProgressLine.h"

#include "cli/CliTexts.h"

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);
// Goes back to the first column and erases to the line's end, so a shorter text leaves no remains
// of a longer one.
constexpr const char* ClearLine = "\r\033[K";

}  // namespace

void TProgressLine::PictureCopied(int copied, int total) {
  FPicturesCopied = copied;
  Show(Format(MessageTexts::SCliCopying, {std::to_string(copied), std::to_string(total)}), copied == total);
}

void TProgressLine::ThumbnailMade(int made, int total) {
  FThumbnailsMade = made;
  FIndex = true;
  Show(Format(MessageTexts::SCliThumbnails, {std::to_string(made), std::to_string(total)}), made == total);
}

void TProgressLine::PageWritten(int written, int total) {
  FPagesWritten = written;
  Show(Format(MessageTexts::SCliWriting, {std::to_string(written), std::to_string(total)}), written == total);
}

void TProgressLine::Show(const std::string& text, bool last) {
  const auto now = std::chrono::steady_clock::now();
  // The first and the final count get through regardless; with others at 40 and 110 ms after a
  // redraw, only the second is drawn.
  if (!last && FLineOpen && now - FLastShown < RedrawInterval) return;
  FLastShown = now;
  std::fprintf(FTerminal, "%s%s", ClearLine, text.c_str());
  std::fflush(FTerminal);
  FLineOpen = true;
}

void TProgressLine::Finish(const std::string& folder, const std::string& more) {
  const std::string pictures = std::to_string(FPicturesCopied), pages = std::to_string(FPagesWritten);
  const std::string summary =
      FIndex ? Format(MessageTexts::SCliSummaryWithIndex, {folder, pictures, std::to_string(FThumbnailsMade), pages})
             : Format(MessageTexts::SCliSummary, {folder, pictures, pages});
  std::fprintf(FTerminal, "%s%s%s\n", ClearLine, summary.c_str(), more.c_str());
  std::fflush(FTerminal);
  FLineOpen = false;
}

// Ends an open line so that later output starts on a fresh one; after Finish it does nothing.
void TProgressLine::Abandon() {
  if (FLineOpen) std::fputc('\n', FTerminal);
  FLineOpen = false;
}
