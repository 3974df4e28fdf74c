#pragma once
// A run's report as the album tests read it: each file done as "<action>
// <name>" ("create a.jpg", "keep left.bmp", "in place a.jpg"), in the order of
// the run, with the warnings, the names passed over ("taken -> used") and the
// stale copies told.
#include <string>
#include <string_view>
#include <vector>

#include "album/AlbumAssembly.h"

class TRecordingProgress : public TAlbumProgress {
public:
  void Warning(const std::string& message) override { Warnings.push_back(message); }
  void NameTaken(const TAlbumFile& picture, std::string_view taken) override {
    Taken.push_back(std::string(taken) + " -> " + std::string(picture.Name));
  }
  void FileDone(const TAlbumFile& file) override {
    static const char* const Actions[] = {"create", "replace", "keep", "identical", "in place", "repeat", "remove"};
    Files.push_back(std::string(Actions[static_cast<int>(file.Action)]) + " " + std::string(file.Name));
  }
  void StaleCopy(std::string_view name) override { Stale.emplace_back(name); }

  std::vector<std::string> Warnings, Taken, Files, Stale;
};
