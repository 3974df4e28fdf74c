// velumbra: the album wizard.
#include <QApplication>
#include "ProgramBlock.h"

int main(int /*argc*/, char** argv) {
  // Qt sees the program's name only; the command line is not read.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  return RunProgramBlock();
}
