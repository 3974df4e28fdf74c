// The wizard's preview of a listed picture, timed inside the program: the
// windows are built as at start-up, the wizard is turned to its photo page,
// FILE is listed and focused, and the time runs from the list's click
// (ListBox1Click: the scratch copy "temp.jpg", the decode, the picture handed
// to the preview) until the preview has painted itself in its 225 x 153 box.
//
//   bench_wizard_preview FILE
//
// Prints the seconds, then a checksum of the preview's pixels; exit code 1
// when the preview failed.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include "bench/WizardSession.h"

namespace {

std::uint64_t Checksum(const QImage& image) {
  std::uint64_t sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += image.pixel(x, y) & 0xFFFFFF;
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const bool& failed = OpenWizardOnItsPhotoPage(argv[0]);
  Form2->ListBox1->Items().Add(argv[1]);
  Form2->ListBox1->SetItemIndex(0);
  QApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  Application->Call([] { Form2->ListBox1Click(Form2->ListBox1); });
  Form2->Image2->Repaint();
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  const QImage* preview = Form2->Image2->PaintedImage();
  if (failed || !preview) return 1;
  std::printf("%.6f\n%dx%d, checksum %llu\n", seconds, preview->width(), preview->height(),
              static_cast<unsigned long long>(Checksum(*preview)));
  return 0;
}
