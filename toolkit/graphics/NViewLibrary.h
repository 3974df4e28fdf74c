#pragma once
// The optional outside picture library NViewLib.dll, loaded at run time.
#include <QImage>
#include <string>

#include "toolkit/graphics/NViewLib.h"

class TNViewLibrary {
public:
  // The library at the path (a bare name goes through the system's library
  // search), or nullptr when it cannot be loaded or lacks one of its two
  // exports. A library once loaded stays loaded for the rest of the run.
  static TNViewLibrary* Open(const std::string& path);

  // The library that TExtraGraphic reads through: the one the start-up
  // registrations found.
  static TNViewLibrary* Active();
  static void SetActive(TNViewLibrary* library);

  // The picture, or a null image when the library cannot read the file or
  // hands out a bitmap that makes no sense.
  QImage Load(const std::string& fileName) const;
  bool SetLanguage(const std::string& language) const;

private:
  TNViewLibrary(NViewLibLoadFunction load, NViewLibSetLanguageFunction setLanguage)
      : FLoad(load), FSetLanguage(setLanguage) {}

  NViewLibLoadFunction FLoad;
  NViewLibSetLanguageFunction FSetLanguage;
};

// The English name of the user's default language, as the library expects it.
std::string DefaultLanguageName();
