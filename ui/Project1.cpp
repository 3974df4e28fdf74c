// velumbra: the album wizard.
#include <QApplication>

#include <csignal>

#include "ui/DisplayStart.h"
#include "ui/ProgramBlock.h"
#include "ui/ScratchCopies.h"

int main(int /*argc*/, char** argv) {
  // A file size limit then makes "Create" fail with the write error in the
  // error box instead of killing the program half way through a copy.
  std::signal(SIGXFSZ, SIG_IGN);
  RemoveScratchCopiesAtEnd();
  // Qt sees the program's name only; the command line is not read.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  TDisplayStart displayStart;
  QApplication app(qtArgc, qtArgv);
  displayStart.Release();
  return RunProgramBlock();
}
