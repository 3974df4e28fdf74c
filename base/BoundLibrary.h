#pragma once
// A shared library's functions as one struct, bound when the library is
// opened (SharedLibrary.h): made once, on the first use, from any thread.
#include <string>

#include "base/SharedLibrary.h"

template <typename TFunctions>
class TBoundLibrary {
public:
  using TBind = bool (*)(TSharedLibrary& library, TFunctions& functions);

  TBoundLibrary(const char* soname, TBind bind) : FLibrary(soname), FBound(bind(FLibrary, FFunctions)) {}

  // Whether the library was opened and has every function.
  bool Bound() const { return FBound; }
  const TFunctions& Functions() const { return FFunctions; }
  // The loader's words for what failed.
  const std::string& Error() const { return FLibrary.Error(); }

private:
  TSharedLibrary FLibrary;
  TFunctions FFunctions{};
  bool FBound;
};
