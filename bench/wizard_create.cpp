// "Create" in the wizard, timed inside the program: the windows are built as
// at start-up, the photo list and the album folder are filled in through the
// wizard's controls, and "Create" is clicked; the time runs from the click
// until the wizard has painted the result (the memo shows the last page).
//
//   bench_wizard_create LIST ALBUM     LIST: picture paths, one a line
//
// Prints the seconds on standard output; exit code 1 when the album failed.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <fstream>
#include <string>
#include "bench/WizardSession.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LIST ALBUM\n", argv[0]);
    return 2;
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const bool& failed = OpenWizardOnItsPhotoPage(argv[0]);
  std::ifstream list(argv[1]);
  for (std::string path; std::getline(list, path);)
    if (!path.empty()) Form2->ListBox1->Items().Add(path);
  Form2->Button4->Click();
  Form2->Button5->SetCaption(argv[2]);
  QApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  Form2->BitBtn1->Click();
  QApplication::processEvents();
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  if (failed || Form2->Memo1->LinesPending()) return 1;
  std::printf("%.6f\n", seconds);
  return 0;
}
