// libFuzzer target for the stored-layout reader.
#include <QApplication>

#include "tests/fuzz/LayoutHarness.h"

// Creates the offscreen application and registers the controls once, so that each later input
// needs only CheckLayoutBytes, whose non-empty verdict ends the process.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  PrepareLayoutFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AbortOnFinding(CheckLayoutBytes(data, size));
  return 0;
}
