#pragma once
// What the fault tests share: a program folder with the arrows, pictures with
// bytes of their own that are checked to stay unchanged, the pages the album
// should hold, and a progress observer that acts between two steps of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "album/AlbumAssembly.h"
#include "album/PageFormat.h"
#include "base/StringList.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

inline const std::string AlbumTitle = "Harbour";
inline const std::string AlbumAuthor = "Ines";

class TFaultFixture : public ::testing::Test {
protected:
  void SetUp() override { Temp.MakeFolder("pics"); }

  void TearDown() override { ExpectSourcesUnchanged(); }

  // A picture in the pictures folder; its bytes are remembered.
  std::string Picture(const std::string& name, std::size_t size) {
    const std::string path = Temp.Write("pics/" + name, PatternBytes(size, static_cast<unsigned>(Sources.size() + 1)));
    Sources[path] = TTempFolder::Read(path);
    return path;
  }

  // Pictures that took part but were changed by the test itself on purpose.
  void Forget(const std::string& path) { Sources.erase(path); }

  void ExpectSourcesUnchanged() const {
    for (const auto& [path, bytes] : Sources) EXPECT_EQ(TTempFolder::Read(path), bytes) << path << " changed";
    for (const char* arrow : TProgramFolder::Arrows)
      EXPECT_EQ(TTempFolder::Read(Program + arrow), TTempFolder::Read(TProgramFolder::ArrowSource(arrow)));
  }

  static std::string PageText(int n, int count, const std::string& pictureName) {
    TStringList page;
    AddPageLines(page, {n, count, AlbumTitle, AlbumAuthor, pictureName});
    return page.Text();
  }

  // The files a complete start of the album holds: the arrows, the first
  // copies and the first pages, each with exactly its bytes.
  std::map<std::string, std::string> AlbumStart(const std::vector<std::string>& copied, int pages,
                                                const std::vector<std::string>& allNames) const {
    std::map<std::string, std::string> files;
    for (const char* arrow : TProgramFolder::Arrows) files[arrow] = TTempFolder::Read(Program + arrow);
    for (const auto& path : copied) files[std::filesystem::path(path).filename().string()] = Sources.at(path);
    const int count = static_cast<int>(allNames.size());
    for (int n = 0; n < pages; ++n) files[PageFileName(n)] = PageText(n, count, allNames[static_cast<std::size_t>(n)]);
    return files;
  }

  TTempFolder Temp;
  const TProgramFolder ProgramFolder{Temp};
  const std::string Program = ProgramFolder.Path();
  std::map<std::string, std::string> Sources;
};

// Counts the steps of a run and runs an action after a chosen one.
class TActingProgress : public TAlbumProgress {
public:
  std::function<void(int copied)> AfterCopy = [](int) {};
  std::function<void(int written)> AfterPage = [](int) {};
  int Copied = 0;
  int Written = 0;

  void PictureCopied(int copied, int) override {
    Copied = copied;
    AfterCopy(copied);
  }
  void PageWritten(int written, int) override {
    Written = written;
    AfterPage(written);
  }
};
