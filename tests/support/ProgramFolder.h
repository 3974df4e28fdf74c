#pragma once
// The program folder of one test: "program/" inside its temp folder, holding
// the two arrows the album copies, as the build's program folder does, and
// whatever built program the test copies in beside them.
#include <array>
#include <string>

#include "tests/support/TempFolder.h"

class TProgramFolder {
public:
  enum TArrows { WithArrows, WithoutArrows };

  explicit TProgramFolder(const TTempFolder& temp, TArrows arrows = WithArrows);

  // With a trailing "/", as the album engine takes a program folder.
  const std::string& Path() const { return FPath; }
  // Copies a built program into the folder under its own name; returns the
  // copy's path.
  std::string Install(const std::string& executable) const;

  static constexpr std::array<const char*, 2> Arrows = {"left.bmp", "right.bmp"};
  // The project's own copy of the arrow, which every program folder's equals.
  static std::string ArrowSource(const std::string& name);

private:
  std::string FPath;
};
