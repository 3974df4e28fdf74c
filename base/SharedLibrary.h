#pragma once
// A shared library opened when it is first needed, not at the program's
// start: a decoder that pulls in codecs of its own (libheif loads HEVC, AV1
// and x265 libraries, some megabytes, with their constructors) then costs
// nothing to a run that meets none of its pictures. The library stays loaded
// for the life of the process.
#include <string>

class TSharedLibrary {
public:
  // Opens the library by its soname; Loaded() tells whether it could be.
  explicit TSharedLibrary(const char* soname);
  TSharedLibrary(const TSharedLibrary&) = delete;
  TSharedLibrary& operator=(const TSharedLibrary&) = delete;

  bool Loaded() const { return FHandle != nullptr; }
  // The loader's words for what failed: the library missing, a function it
  // lacks.
  const std::string& Error() const { return FError; }

  // Sets FUNCTION to the library's function NAME; false, with the error
  // noted, when it has none.
  template <typename TFunction>
  bool Bind(const char* name, TFunction*& function) {
    function = reinterpret_cast<TFunction*>(Symbol(name));
    return function != nullptr;
  }

private:
  void* Symbol(const char* name);

  void* FHandle;
  std::string FError;
};
