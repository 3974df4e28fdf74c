#pragma once
// Runs the test body inside another current directory and returns to the
// previous one afterwards.
#include <filesystem>
#include <string>

class TCurrentDirectory {
public:
  explicit TCurrentDirectory(const std::string& path) : FPrevious(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~TCurrentDirectory() { std::filesystem::current_path(FPrevious); }
  TCurrentDirectory(const TCurrentDirectory&) = delete;
  TCurrentDirectory& operator=(const TCurrentDirectory&) = delete;

private:
  std::filesystem::path FPrevious;
};
