// The start-up registrations: the records they leave in the registry and the
// decoder that results for every extension.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "toolkit/graphics/GraphicsUnits.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/NViewLibrary.h"
#include "toolkit/graphics/Picture.h"

namespace {

// Plain text copies of the registry records, so whole lists can be compared, order included, with
// the defaulted equality.
struct TRecordText {
  std::string Extension, Description, ClassName;
  bool operator==(const TRecordText&) const = default;
};

// Lets a failed comparison print readable records instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TRecordText& record) {
  return out << record.Extension << " (" << record.Description << ") " << record.ClassName;
}

// Takes the class name from the class a record refers to, so the lists check which decoder is
// registered as well as its texts.
std::vector<TRecordText> RecordTexts(const TFileFormatsList& list) {
  std::vector<TRecordText> texts;
  for (const TFileFormat& record : list.Records())
    texts.push_back({record.Extension, record.Description, record.GraphicClass()->ClassName()});
  return texts;
}

// Steps 1 to 8 into a fresh list, with the library at libraryPath.
void RegisterStartUpFormats(TFileFormatsList& list, const std::string& libraryPath) {
  // Order matters: the library's formats come last, and the decoder table below expects its later
  // jpg and gif records to win over the built-in ones.
  RegisterGraphicsUnit(list);
  RegisterJpegUnit(list);
  RegisterGifUnit(list);
  RegisterGraphicExUnit(list, libraryPath);
}

// The expected registration order. Tests compare against it as a sequence, so moving a line fails
// them even when the same formats are present.
const std::vector<TRecordText> StepsOneToSeven = {
    {"wmf", "Metafiles", "TMetafile"},
    {"emf", "Enhanced Metafiles", "TMetafile"},
    {"ico", "Icons", "TIcon"},
    {"bmp", "Bitmaps", "TBitmap"},
    {"jpeg", "JPEG Image File", "TJPEGImage"},
    {"jpg", "JPEG Image File", "TJPEGImage"},
    {"gif", "CompuServe GIF Image", "TGIFImage"},
    {"bw", "SGI black/white images", "TSGIGraphic"},
    {"rgb", "SGI true color images", "TSGIGraphic"},
    {"cel", "Autodesk image", "TAutodeskGraphic"},
    {"pic", "Autodesk image", "TAutodeskGraphic"},
};

// Repeats jpg and gif but not jpeg, which is why jpeg keeps TJPEGImage when the library is
// present.
const std::vector<TRecordText> StepEight = {
    {"jpg", "JPG images", "TExtraGraphic"},
    {"gif", "GIF images", "TExtraGraphic"},
    {"pcx", "PCX images", "TExtraGraphic"},
    {"tga", "TGA images", "TExtraGraphic"},
};

}  // namespace

TEST(GraphicsUnits, ANewListHoldsTheGraphicsUnitFormats) {
  TFileFormatsList list;
  // The first four records are expected straight after construction, before a Register function
  // has been called.
  EXPECT_EQ(RecordTexts(list), std::vector<TRecordText>(StepsOneToSeven.begin(), StepsOneToSeven.begin() + 4));
}

TEST(GraphicsUnits, TheGlobalRegistrySeedsItselfOnFirstUse) {
  const std::vector<TRecordText> texts = RecordTexts(TPicture::FileFormats());
  // The global list may already hold further registrations, so the test asks for at least four
  // records and compares the first four. The assertion also guards the iterator arithmetic below.
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(std::vector<TRecordText>(texts.begin(), texts.begin() + 4),
            std::vector<TRecordText>(StepsOneToSeven.begin(), StepsOneToSeven.begin() + 4));
}

TEST(GraphicsUnits, WithoutTheLibraryStepEightIsLeftOut) {
  TFileFormatsList list;
  RegisterStartUpFormats(list, "/nonexistent/NViewLib.dll");
  EXPECT_EQ(RecordTexts(list), StepsOneToSeven);
}

TEST(GraphicsUnits, ALibraryWithoutBothExportsIsLeftOut) {
  TFileFormatsList list;
  RegisterStartUpFormats(list, NVIEWLIB_STUB_PARTIAL);
  EXPECT_EQ(RecordTexts(list), StepsOneToSeven);
}

TEST(GraphicsUnits, WithTheLibraryStepEightFollowsAndLearnsTheLanguage) {
  TFileFormatsList list;
  RegisterStartUpFormats(list, NVIEWLIB_STUB_FULL);
  std::vector<TRecordText> expected = StepsOneToSeven;
  expected.insert(expected.end(), StepEight.begin(), StepEight.end());
  EXPECT_EQ(RecordTexts(list), expected);

  // RTLD_NOLOAD returns a handle only if the library is already loaded, so a handle here shows
  // that registration left it in the process. It refers to the same instance, whose recorded
  // language can then be read.
  void* stub = dlopen(NVIEWLIB_STUB_FULL, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(stub, nullptr);
  auto language = reinterpret_cast<const char* (*)()>(dlsym(stub, "NViewLibStubLanguage"));
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language(), DefaultLanguageName());
  EXPECT_FALSE(DefaultLanguageName().empty());
  // Drops the reference taken by dlopen above, not the one held since registration.
  dlclose(stub);
}

// The decoders steps 1 to 8 leave; the wizard's own later registrations are
// tested with the wizard (tests/ui/ProgramBlockTest.cpp).
struct TDecoderCase {
  const char* Extension;
  const char* Without;  // decoder without the library ("" for none)
  const char* With;     // decoder with it
};

// GoogleTest finds this function by its name and argument type, and uses it to show the parameter
// as its extension.
void PrintTo(const TDecoderCase& c, std::ostream* out) { *out << c.Extension; }

class GraphicsUnitsDecoder : public testing::TestWithParam<TDecoderCase> {};

TEST_P(GraphicsUnitsDecoder, ResultsForTheExtensionInAnyCase) {
  const TDecoderCase& c = GetParam();
  TFileFormatsList without, with;
  RegisterStartUpFormats(without, "/nonexistent/NViewLib.dll");
  RegisterStartUpFormats(with, NVIEWLIB_STUB_FULL);
  std::string upper = c.Extension;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a signed char could hold.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  std::string mixed = upper;
  // Lowering the first letter of the upper-case form gives a mixed spelling, such as "jPG" for
  // jpg.
  mixed[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(mixed[0])));
  for (const std::string& extension : {std::string(c.Extension), upper, mixed}) {
    EXPECT_EQ(without.FindClassName(extension), c.Without) << extension;
    EXPECT_EQ(with.FindClassName(extension), c.With) << extension;
  }
}

// The jpg and gif rows change decoder with the library, while pcx and tga exist only with it. The
// extension also names the test case, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphicsUnitsDecoder,
    testing::Values(TDecoderCase{"bmp", "TBitmap", "TBitmap"}, TDecoderCase{"jpg", "TJPEGImage", "TExtraGraphic"},
                    TDecoderCase{"jpeg", "TJPEGImage", "TJPEGImage"}, TDecoderCase{"gif", "TGIFImage", "TExtraGraphic"},
                    TDecoderCase{"ico", "TIcon", "TIcon"}, TDecoderCase{"wmf", "TMetafile", "TMetafile"},
                    TDecoderCase{"emf", "TMetafile", "TMetafile"}, TDecoderCase{"bw", "TSGIGraphic", "TSGIGraphic"},
                    TDecoderCase{"rgb", "TSGIGraphic", "TSGIGraphic"},
                    TDecoderCase{"cel", "TAutodeskGraphic", "TAutodeskGraphic"},
                    TDecoderCase{"pic", "TAutodeskGraphic", "TAutodeskGraphic"},
                    TDecoderCase{"pcx", "", "TExtraGraphic"}, TDecoderCase{"tga", "", "TExtraGraphic"},
                    TDecoderCase{"png", "", ""}, TDecoderCase{"jpe", "", ""}),
    [](const testing::TestParamInfo<TDecoderCase>& info) { return std::string(info.param.Extension); });
