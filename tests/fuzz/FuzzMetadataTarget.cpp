// libFuzzer target for the metadata cleaner.
#include "tests/fuzz/MetadataHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AbortOnFinding(CheckMetadataBytes(data, size));
  return 0;
}
