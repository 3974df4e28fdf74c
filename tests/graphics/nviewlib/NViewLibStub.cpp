// A stand-in for NViewLib.dll used by the tests: it reads binary PPM files
// (P6, 8 bits), whatever their extension, and remembers the language it was
// told. NViewLibStubLanguage is an extra export for the tests to read it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/graphics/NViewLib.h"

namespace {

std::string Language;

struct TStubBitmap {
  NViewLibBitmap Public;
  unsigned char* Pixels;
};

void Release(NViewLibBitmap* bitmap) {
  auto* stub = reinterpret_cast<TStubBitmap*>(bitmap);
  std::free(stub->Pixels);
  std::free(stub);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) NViewLibBitmap* NViewLibLoad(const char* fileName) {
  FILE* file = std::fopen(fileName, "rb");
  if (!file) return nullptr;
  int width = 0, height = 0, maximum = 0;
  NViewLibBitmap* result = nullptr;
  if (std::fscanf(file, "P6 %d %d %d", &width, &height, &maximum) == 3 && std::fgetc(file) != EOF && width > 0 &&
      height > 0 && width <= 4096 && height <= 4096 && maximum == 255) {
    auto* stub = static_cast<TStubBitmap*>(std::calloc(1, sizeof(TStubBitmap)));
    stub->Pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 4));
    bool complete = true;
    for (int i = 0; i < width * height && complete; ++i) {
      unsigned char rgb[3];
      complete = std::fread(rgb, 1, 3, file) == 3;
      const unsigned pixel = 0xFF000000u | unsigned{rgb[0]} << 16 | unsigned{rgb[1]} << 8 | rgb[2];
      std::memcpy(stub->Pixels + 4 * i, &pixel, 4);
    }
    stub->Public = {width, height, width * 4, stub->Pixels, Release};
    result = &stub->Public;
    if (!complete) {
      Release(result);
      result = nullptr;
    }
  }
  std::fclose(file);
  return result;
}

#ifndef NVIEWLIB_STUB_WITHOUT_LANGUAGE
extern "C" __attribute__((visibility("default"))) int NViewLibSetLanguage(const char* language) {
  Language = language;
  return 1;
}
#endif

extern "C" __attribute__((visibility("default"))) const char* NViewLibStubLanguage() { return Language.c_str(); }
