// libFuzzer target for the album page writer.
#include "tests/fuzz/PageHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AbortOnFinding(CheckPageBytes(data, size));
  return 0;
}
