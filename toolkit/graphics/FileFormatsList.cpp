/*
 * Maps file extensions to picture classes. Extensions are lower-cased both when stored and when
 * looked up, so letter case does not matter, though only for ASCII letters.
 */
#include "toolkit/graphics/FileFormatsList.h"

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/Metafile.h"

std::string LowerCaseAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

TFileFormatsList::TFileFormatsList() {
  Add("wmf", "Metafiles", TMetafile::NewInstance);
  Add("emf", "Enhanced Metafiles", TMetafile::NewInstance);
  Add("ico", "Icons", TIcon::NewInstance);
  Add("bmp", "Bitmaps", TBitmap::NewInstance);
}

TFileFormatsList& TFileFormatsList::Global() {
  static TFileFormatsList list;
  return list;
}

void TFileFormatsList::Add(std::string_view extension, std::string_view description, TGraphicClass graphicClass) {
  FRecords.push_back({LowerCaseAscii(extension), std::string(description), graphicClass});
}

TGraphicClass TFileFormatsList::FindClass(std::string_view extension) const {
  const std::string wanted = LowerCaseAscii(extension);
  // Older records for the same extension stay in the list but are never reached by this backward
  // walk.
  for (auto record = FRecords.rbegin(); record != FRecords.rend(); ++record)
    if (record->Extension == wanted) return record->GraphicClass;
  return nullptr;
}

std::string TFileFormatsList::FindClassName(std::string_view extension) const {
  const TGraphicClass graphicClass = FindClass(extension);
  // The registry holds plain factory functions, which carry no name, so an empty object is made
  // just to ask for its class name and is dropped at once.
  return graphicClass ? graphicClass()->ClassName() : std::string();
}
