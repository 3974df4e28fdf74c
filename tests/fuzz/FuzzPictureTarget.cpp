// libFuzzer target for one picture decoder; the build names the format in
// VELUMBRA_FUZZ_FORMAT (TFuzzPictureFormat::Jpeg, ...).
#include <QGuiApplication>

#include "tests/fuzz/PictureHarness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AbortOnFinding(CheckPictureBytes(VELUMBRA_FUZZ_FORMAT, data, size));
  return 0;
}
