/*
 * Fills the folder by plain copying; copy_file throws when the target exists, so a file can go in
 * only once.
 */
#include "tests/support/ProgramFolder.h"

#include <filesystem>

TProgramFolder::TProgramFolder(const TTempFolder& temp, TArrows arrows) : FPath(temp.MakeFolder("program") + "/") {
  if (arrows == WithoutArrows) return;
  for (const char* arrow : Arrows) std::filesystem::copy_file(ArrowSource(arrow), FPath + arrow);
}

std::string TProgramFolder::Install(const std::string& executable) const {
  // FPath ends in "/", so /build/tool becomes program/tool inside the temp folder.
  const std::string copy = FPath + std::filesystem::path(executable).filename().string();
  std::filesystem::copy_file(executable, copy);
  return copy;
}

std::string TProgramFolder::ArrowSource(const std::string& name) {
  return std::string(VELUMBRA_RESOURCES) + "/" + name;
}
