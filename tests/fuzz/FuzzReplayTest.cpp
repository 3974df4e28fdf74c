// Replays the committed seed corpora and every input the fuzzers ever found
// through the fuzz checks, in the ordinary build (and under the sanitizers in
// the sanitizer build). The seeds are valid files, so each must load; the
// found inputs must be handled soundly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "tests/fuzz/LayoutHarness.h"
#include "tests/fuzz/MetadataHarness.h"
#include "tests/fuzz/PageHarness.h"
#include "tests/fuzz/PictureHarness.h"

namespace {

namespace fs = std::filesystem;

const fs::path FuzzFolder = VELUMBRA_FUZZ_DIR;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// One fuzz target: its check, which also gives the error message when the
// input was refused.
struct TTarget {
  std::string Name;
  std::function<TFuzzVerdict(const std::uint8_t*, std::size_t, std::string*)> Check;
};

void PrintTo(const TTarget& target, std::ostream* out) { *out << target.Name; }

TTarget PictureTarget(TFuzzPictureFormat format) {
  return {std::string(FuzzPictureFormatName(format)),
          [format](const std::uint8_t* data, std::size_t size, std::string* refusal) {
            return CheckPictureBytes(format, data, size, refusal);
          }};
}

std::vector<TTarget> Targets() {
  std::vector<TTarget> targets;
  for (const auto format :
       {TFuzzPictureFormat::Jpeg, TFuzzPictureFormat::Gif, TFuzzPictureFormat::Bmp, TFuzzPictureFormat::Png,
        TFuzzPictureFormat::Ico, TFuzzPictureFormat::Sgi, TFuzzPictureFormat::Autodesk, TFuzzPictureFormat::Heif,
        TFuzzPictureFormat::Webp, TFuzzPictureFormat::Tiff})
    targets.push_back(PictureTarget(format));
  targets.push_back({"layout", &CheckLayoutBytes});
  targets.push_back(
      {"page", [](const std::uint8_t* data, std::size_t size, std::string*) { return CheckPageBytes(data, size); }});
  targets.push_back({"metadata", &CheckMetadataBytes});
  return targets;
}

TFuzzVerdict Replay(const TTarget& target, const std::string& bytes, std::string& refusal) {
  return target.Check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &refusal);
}

class FuzzReplay : public ::testing::TestWithParam<TTarget> {};

TEST_P(FuzzReplay, SeedsAreValidInputs) {
  const auto seeds = FilesIn(FuzzFolder / "corpus" / GetParam().Name);
  ASSERT_FALSE(seeds.empty()) << "no seeds for " << GetParam().Name;
  for (const auto& seed : seeds) {
    std::string refusal;
    EXPECT_EQ(Replay(GetParam(), ReadBytes(seed), refusal), "") << seed;
    EXPECT_EQ(refusal, "") << seed << " was refused";
  }
}

TEST_P(FuzzReplay, FoundInputsAreHandled) {
  for (const auto& input : FilesIn(FuzzFolder / "regressions" / GetParam().Name)) {
    std::string refusal;
    EXPECT_EQ(Replay(GetParam(), ReadBytes(input), refusal), "") << input;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(Targets()),
                         [](const auto& info) { return info.param.Name; });

// Every input a fuzzer found, with what it must give now: the reader's error
// message, or "" when it is read whole.
struct TFinding {
  const char* Target;
  const char* File;
  const char* Refusal;
};

const TFinding Findings[] = {
    {"page", "lf-in-title", ""},
    // A JFIF segment longer than the file: the copy keeps only the start marker.
    {"metadata", "segment-beyond-the-end.jpg", ""},
    {"ico", "png-sides-overflow.ico", "Picture is too large (4210752250 x 4210752250 pixels)"},
    // 9488 x 14864 pixels: loads, and is only ever decoded at a reduced scale.
    {"jpeg", "arithmetic-141-megapixels.jpg", ""},
    // Damaged rows of an interlaced picture: libpng's jump out of reading them.
    {"png", "interlaced-damaged-rows.png", "PNG picture is damaged: IDAT: invalid code lengths set"},
    // An AV1 stream dav1d refuses: libheif hands it on all the same.
    {"heif", "avif-refused-stream.avif", "HEIF picture is damaged: Decoder plugin generated an error: Unspecified"},
    {"layout", "float-beyond-double.layout",
     "Error reading Form1 at line 2: Invalid layout: Invalid number 21e32220g2i"},
};

TEST(FuzzFindings, EachFoundInputGivesItsOutcome) {
  const std::vector<TTarget> targets = Targets();
  std::vector<fs::path> listed;
  for (const auto& finding : Findings) {
    const fs::path file = FuzzFolder / "regressions" / finding.Target / finding.File;
    listed.push_back(file);
    const auto target =
        std::find_if(targets.begin(), targets.end(), [&](const TTarget& t) { return t.Name == finding.Target; });
    ASSERT_NE(target, targets.end()) << finding.Target;
    std::string refusal;
    EXPECT_EQ(Replay(*target, ReadBytes(file), refusal), "") << file;
    EXPECT_EQ(refusal, finding.Refusal) << file;
  }
  for (const auto& target : targets)
    for (const auto& file : FilesIn(FuzzFolder / "regressions" / target.Name))
      EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end()) << file << " has no expected outcome";
}

// The layout check needs the standard controls registered, once, as a fuzz
// target does before its first input.
class TLayoutFuzzingEnvironment : public testing::Environment {
public:
  void SetUp() override { PrepareLayoutFuzzing(); }
};

const testing::Environment* const LayoutFuzzing = testing::AddGlobalTestEnvironment(new TLayoutFuzzingEnvironment);

}  // namespace
