/*
 * Checks what PlanAlbum decides for each picture and page before anything is written: the name in
 * the album folder and whether to create, replace, keep or repeat the file. The tests make the
 * pictures and the album folder first, then open a TAlbumFolder and hand it to the plan with the
 * request; the current directory is the temporary folder, so paths can be relative. The
 * NameRegister tests take the naming rules by themselves: how a numbered name is built, which
 * names count as taken and where numbering goes on.
 */
#include "album/AlbumPlan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "album/AlbumAssembly.h"
#include "album/NameRegister.h"
#include "base/Exceptions.h"
#include "base/StringList.h"
#include "base/WorkerPool.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/TempFolder.h"

namespace {

// Names and Actions run parallel to Paths: entry i of each belongs to picture i.
struct TPlanCase {
  const char* What;
  std::vector<std::string> Paths;  // in the test's folder; each distinct path is a file of its own
  std::vector<std::string> Names;
  std::vector<TFileAction> Actions;
};

constexpr auto Create = TFileAction::Create;
constexpr auto Repeat = TFileAction::Repeat;

const TPlanCase PlanCases[] = {
    {"distinct names", {"a/x.jpg", "a/y.jpg"}, {"x.jpg", "y.jpg"}, {Create, Create}},
    {"same name, three folders",
     {"a/x.jpg", "b/x.jpg", "c/x.jpg"},
     {"x.jpg", "x (2).jpg", "x (3).jpg"},
     {Create, Create, Create}},
    {"same path twice", {"a/x.jpg", "b/y.jpg", "a/x.jpg"}, {"x.jpg", "y.jpg", "x.jpg"}, {Create, Create, Repeat}},
    {"same file spelled twice", {"a/x.jpg", "a/./b/../x.jpg"}, {"x.jpg", "x.jpg"}, {Create, Repeat}},
    {"album's own names",
     {"a/left.bmp", "a/RIGHT.BMP", "a/page0.html", "a/Page3.HTML"},
     {"left (2).bmp", "RIGHT (2).BMP", "page0 (2).html", "Page3 (2).HTML"},
     {Create, Create, Create, Create}},
    {"page beyond the album", {"a/page1.html"}, {"page1.html"}, {Create}},
    {"not a page name", {"a/page01.html", "a/page2.html"}, {"page01.html", "page2.html"}, {Create, Create}},
    {"numbered name taken by an earlier picture",
     {"a/x (2).jpg", "b/x.jpg", "c/x.jpg"},
     {"x (2).jpg", "x.jpg", "x (3).jpg"},
     {Create, Create, Create}},
    {"no extension", {"a/readme", "b/readme"}, {"readme", "readme (2)"}, {Create, Create}},
    {"two dots", {"a/x.tar.gz", "b/x.tar.gz"}, {"x.tar.gz", "x.tar (2).gz"}, {Create, Create}},
    {"letter case differs",
     {"a/Photo.jpg", "b/photo.jpg", "c/PHOTO.JPG"},
     {"Photo.jpg", "photo (2).jpg", "PHOTO (3).JPG"},
     {Create, Create, Create}},
    {"no pictures", {}, {}, {}},
};

TEST(AlbumPlan, EveryPictureGetsANameOfItsOwn) {
  for (const auto& c : PlanCases) {
    SCOPED_TRACE(c.What);
    TTempFolder temp;
    TCurrentDirectory inside(temp.Path());
    temp.MakeFolder("album");
    unsigned seed = 0;
    for (const auto& path : c.Paths) {
      // For a/./b/../x.jpg this makes a/b too: the kernel can step back out of b only if b exists.
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      // A path that already leads to a file is left alone, so a second spelling does not rewrite
      // the first one's file. The seed moves on for each new file, which keeps their bytes apart.
      if (!std::filesystem::exists(path)) temp.Write(path, PatternBytes(100, ++seed));
    }
    const TAlbumFolder folder("album");
    // The program folder named here holds no arrows, and the plan does not need them: their names
    // are reserved all the same.
    const auto plan = PlanAlbum({"album", "", "", c.Paths, temp.Path() + "/"}, folder);
    ASSERT_EQ(plan.Pictures.size(), c.Paths.size());
    for (std::size_t i = 0; i < plan.Pictures.size(); ++i) {
      EXPECT_EQ(plan.Pictures[i].Name, c.Names[i]) << i;
      EXPECT_EQ(plan.Pictures[i].Action, c.Actions[i]) << i;
    }
  }
}

// A hard link and a symbolic link to a picture are the picture; two files
// that look alike by path are not.
TEST(AlbumPlan, PicturesAreFilesNotPathTexts) {
  TTempFolder temp;
  TCurrentDirectory inside(temp.Path());
  temp.MakeFolder("album");
  temp.MakeFolder("pics/deep");
  temp.Write("pics/a.jpg", "a");
  temp.Write("a.jpg", "another a");
  std::filesystem::create_hard_link("pics/a.jpg", "pics/hard.jpg");
  std::filesystem::create_directory_symlink("pics/deep", "lnk");
  const TAlbumFolder folder("album");
  // The last path goes through the link to pics/deep and back up to pics, so it is the first
  // picture again. Read as text it would be a.jpg in the current folder, the third picture, and
  // would be named a (2).jpg.
  const auto plan = PlanAlbum({"album", "", "", {"pics/a.jpg", "pics/hard.jpg", "a.jpg", "lnk/../a.jpg"}, "/"}, folder);
  ASSERT_EQ(plan.Pictures.size(), 4u);
  EXPECT_EQ(plan.Pictures[1].Action, TFileAction::Repeat);
  EXPECT_EQ(plan.Pictures[2].Name, "a (2).jpg");
  EXPECT_EQ(plan.Pictures[3].Name, "a.jpg") << "lnk/.. is pics, not the current folder";
  EXPECT_EQ(plan.Pictures[3].Action, TFileAction::Repeat);
}

// A numbered name that would not fit the folder's limit loses the end of its
// stem, never a part of a character; an extension longer than the limit
// allows is taken as part of the name.
TEST(NameRegister, NumberedNamesFitTheNameLimit) {
  const std::string e = "\xC3\xA9";
  std::string accents;
  // 125 letters of two bytes make 250 bytes, and 254 with the extension. The number and the
  // extension take 4 bytes each, which leaves 247 of 255 for the stem. That would cut a letter in
  // half, so the stem stops at 246.
  for (int i = 0; i < 125; ++i) accents += e;
  const struct {
    const char* What;
    std::string Name;
    int Number;
    std::string Candidate;
  } cases[] = {
      {"fits", "a.jpg", 2, "a (2).jpg"},
      {"255 bytes", std::string(251, 'x') + ".jpg", 2, std::string(247, 'x') + " (2).jpg"},
      {"two-byte letters", accents + ".jpg", 2, accents.substr(0, 246) + " (2).jpg"},
      {"an extension as long as a name", "x." + std::string(252, 'e'), 3,
       ("x." + std::string(252, 'e')).substr(0, 251) + " (3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(TNameRegister::Candidate(c.Name, c.Number, 255), c.Candidate);
  }
}

// An album of more pictures than the workers look at in one piece is planned
// on them as it is one name after another: the album's files kept or
// replaced, a picture passing over a name the user's file took, and the
// first page that is not the album's stopping the plan with its name.
TEST(AlbumPlan, OnTheWorkersAsOneAfterAnother) {
  TTempFolder temp;
  TCurrentDirectory inside(temp.Path());
  temp.MakeFolder("album");
  temp.MakeFolder("pics");
  temp.Write("left.bmp", "<");
  temp.Write("right.bmp", ">");
  std::vector<std::string> paths;
  for (int i = 0; i < 2600; ++i) {
    paths.push_back("pics/p" + std::to_string(i) + ".jpg");
    temp.Write(paths.back(), std::to_string(i));
  }
  const TAlbumValues values{"album", "T", "", paths, temp.Path() + "/"};
  TStringList buffer;
  CreateAlbum(values, buffer, nullptr, {.Workers = 1});
  // Removed and written anew, so the name now belongs to a file the album did not make. The
  // picture can no longer have it and is planned as p1500 (2).jpg.
  std::filesystem::remove("album/p1500.jpg");
  temp.Write("album/p1500.jpg", "the user's");
  temp.Write("pics/p2200.jpg", "changed");

  TWorkerPool pool(4);
  // Opens the folder afresh for each plan, so neither plan can lean on what the other one read.
  // Without a pool the names are planned one after another.
  const auto planOn = [&](TWorkerPool* on) {
    const TAlbumFolder folder("album");
    folder.ListNames();
    return PlanAlbum(values, folder, {}, nullptr, on);
  };
  const TAlbumPlan serial = planOn(nullptr), parallel = planOn(&pool);
  ASSERT_EQ(parallel.Pictures.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(i);
    const TFileAction expected = i == 1500 ? TFileAction::Create : i == 2200 ? TFileAction::Replace : TFileAction::Keep;
    EXPECT_EQ(parallel.Pictures[i].Action, expected);
    std::string name = "p";  // appended, not added: GCC 12 warns wrongly on "p" + std::to_string(i) at -O3
    name += std::to_string(i);
    name += i == 1500 ? " (2).jpg" : ".jpg";
    EXPECT_EQ(parallel.Pictures[i].Name, name);
    EXPECT_EQ(serial.Pictures[i].Action, expected);
    EXPECT_EQ(serial.Pictures[i].Name, parallel.Pictures[i].Name);
    // Page i belongs to picture i and is planned as Replace even where the picture itself is kept.
    EXPECT_EQ(parallel.Pages[i].Action, TFileAction::Replace);
    EXPECT_NE(parallel.Pages[i].Digest, nullptr);
  }

  // Two pages are in the way, far enough apart for different workers to meet them. Whichever is
  // found first, the error has to name the lower one, as a plan made in order would.
  for (const char* page : {"album/page2100.html", "album/page2400.html"}) {
    std::filesystem::remove(page);
    temp.Write(page, "a page of the user's");
  }
  // The cast gives both entries the same type, without which the list in braces has none.
  for (TWorkerPool* on : {static_cast<TWorkerPool*>(nullptr), &pool}) {
    try {
      planOn(on);
      ADD_FAILURE() << "planned over the user's page";
    } catch (const EFCreateError& error) {
      EXPECT_NE(error.Message().find("page2100.html"), std::string::npos) << error.Message();
    }
  }
}

// Two pictures with the same 255-byte name both go in.
TEST(AlbumPlan, LongNamesThatClashAreShortened) {
  TTempFolder temp;
  TCurrentDirectory inside(temp.Path());
  temp.MakeFolder("album");
  const std::string name = std::string(251, 'x') + ".jpg";
  temp.MakeFolder("a");
  temp.MakeFolder("b");
  temp.Write("a/" + name, "a");
  temp.Write("b/" + name, "b");
  const TAlbumFolder folder("album");
  // The shared name is 251 + 4 = 255 bytes long, so the second picture's stem gives up four bytes
  // to make room for the number.
  const auto plan = PlanAlbum({"album", "", "", {"a/" + name, "b/" + name}, temp.Path() + "/"}, folder);
  ASSERT_EQ(plan.Pictures.size(), 2u);
  EXPECT_EQ(plan.Pictures[1].Name, std::string(247, 'x') + " (2).jpg");
}

TEST(NameRegister, NumbersGoOnWhereTheyStopped) {
  std::vector<std::string> claimed;  // as the plan keeps its pictures' names
  // The register is given an owner's index and asks here for the name behind it. The view is good
  // until claimed grows, since growing may move the strings.
  TNameRegister names(3, false, [&](std::uint32_t owner) { return std::string_view(claimed[owner]); });
  const auto claim = [&](const std::string& name, int number, const std::string& candidate) {
    // The owner is the index the name is about to get, so it must be added right after: until then
    // a lookup of this owner would reach past the end of claimed.
    names.Claim(name, number, candidate, static_cast<std::uint32_t>(claimed.size()));
    claimed.push_back(candidate);
  };
  EXPECT_TRUE(names.Taken("PAGE2.html"));
  EXPECT_FALSE(names.Taken("page3.html"));
  EXPECT_TRUE(names.Taken("Left.BMP"));
  claim("x.jpg", 1, "x.jpg");
  // Claiming a name as it stands, under number 1, leaves the count at 1. The claim at 7 moves it
  // to 8, so the numbers between are not tried again. Both hold for any letter case.
  EXPECT_EQ(names.FirstNumber("X.JPG"), 1);
  claim("x.jpg", 7, "x (7).jpg");
  EXPECT_EQ(names.FirstNumber("X.jpg"), 8);
  EXPECT_TRUE(names.Taken("X (7).JPG"));
  EXPECT_TRUE(names.Taken("X.jpg"));
  EXPECT_FALSE(names.Taken("x (8).jpg"));
  // A dot at the very start begins no extension, so the number goes at the end.
  EXPECT_EQ(TNameRegister::Candidate(".hidden", 2), ".hidden (2)");
}

}  // namespace
