#pragma once
// The picture-format registry behind TPicture: an ordered list of records
// (extension, description, picture class). Records are only ever appended; a
// lookup searches from the newest record to the oldest, so the latest
// registration of an extension wins.
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/graphics/Graphic.h"

struct TFileFormat {
  std::string Extension;  // lower case, without the dot
  std::string Description;
  TGraphicClass GraphicClass;
};

class TFileFormatsList {
public:
  // A new list already holds the graphics unit's own formats: metafiles,
  // icons and bitmaps.
  TFileFormatsList();

  // The registry TPicture uses; created, and so seeded, on first use.
  static TFileFormatsList& Global();

  void Add(std::string_view extension, std::string_view description, TGraphicClass graphicClass);
  // The class of the newest record for the extension (any letter case, without
  // the dot), or nullptr.
  TGraphicClass FindClass(std::string_view extension) const;
  // The class name of FindClass's answer, or "" when there is none.
  std::string FindClassName(std::string_view extension) const;
  const std::vector<TFileFormat>& Records() const { return FRecords; }

private:
  std::vector<TFileFormat> FRecords;
};

std::string LowerCaseAscii(std::string_view text);
