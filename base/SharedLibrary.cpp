#include "base/SharedLibrary.h"

#include <dlfcn.h>

namespace {

std::string LoaderError() {
  const char* error = dlerror();
  return error != nullptr ? error : "unknown error";
}

}  // namespace

// Every function is bound at once, and the library's own names stay out of
// the program's: two libraries that export the same name cannot meet.
TSharedLibrary::TSharedLibrary(const char* soname) : FHandle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
  if (FHandle == nullptr) FError = LoaderError();
}

void* TSharedLibrary::Symbol(const char* name) {
  if (FHandle == nullptr) return nullptr;
  void* symbol = dlsym(FHandle, name);
  if (symbol == nullptr && FError.empty()) FError = LoaderError();
  return symbol;
}
