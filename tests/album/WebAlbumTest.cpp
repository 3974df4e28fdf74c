// The album for the web: an index page of thumbnails and web copies of large
// photos. The thumbnails and web copies are the thumbnailer's (tested with
// every kind of picture in tests/imaging); here they are album files: named,
// shown by the index, recorded, kept while their picture and options stay,
// and subject to every rule of the album folder.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "album/AlbumAssembly.h"
#include "album/IndexPage.h"
#include "album/PageFormat.h"
#include "album/PageText.h"
#include "base/Exceptions.h"
#include "base/StringList.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/AlbumExpectations.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const TRaster& raster) { return MakeJpeg(raster); }

// Stored 480 x 640 and turned by orientation 6: upright 640 x 480 with red,
// green, blue and yellow corners; with the camera's private data.
std::string TurnedPhoto() {
  return MakeJpeg(Quadrants(480, 640, Green, Yellow, Red, Blue), TJpegColour::Rgb, false,
                  {{App1, MakeExif(6, true)}, IccMarker(), XmpMarker()});
}

struct TTile {
  std::string Page, Source, Alt;  // Source empty for a tile without thumbnail
  int Width = 0, Height = 0;
  std::string Text;  // the name, for a tile without thumbnail
  bool operator==(const TTile&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TTile& tile) {
  return out << tile.Page << " " << tile.Source << " alt=" << tile.Alt << " " << tile.Width << "x" << tile.Height << " "
             << tile.Text;
}

// The text between `before` and the next `after` from `at` on, moving `at`
// past it; nothing when either is missing.
std::optional<std::string> Take(const std::string& line, std::size_t& at, const std::string& before,
                                const std::string& after) {
  const std::size_t start = line.find(before, at);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t end = line.find(after, start + before.size());
  if (end == std::string::npos) return std::nullopt;
  at = end + after.size();
  return line.substr(start + before.size(), end - start - before.size());
}

std::vector<TTile> TilesOf(const std::string& index) {
  std::vector<TTile> tiles;
  std::istringstream lines(index);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.starts_with("<li><a href=\"") || !line.ends_with("</a></li>")) continue;
    std::size_t at = 0;
    TTile tile;
    tile.Page = Take(line, at, "<li><a href=\"", "\">").value_or("?");
    if (line.compare(at, 10, "<img src=\"") != 0) {
      tile.Text = line.substr(at, line.size() - at - std::string("</a></li>").size());
    } else {
      tile.Source = Take(line, at, "<img src=\"", "\"").value_or("?");
      tile.Alt = Take(line, at, " alt=\"", "\"").value_or("?");
      tile.Width = std::stoi(Take(line, at, " width=\"", "\"").value_or("-1"));
      tile.Height = std::stoi(Take(line, at, " height=\"", "\"").value_or("-1"));
    }
    tiles.push_back(tile);
  }
  return tiles;
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

using TExif = std::unique_ptr<ExifData, decltype(&exif_data_unref)>;

TExif ExifOf(const TReadBack& back) {
  for (const TMarker& marker : back.Markers)
    if (marker.Code == App1 && marker.Data.size() > 6 &&
        std::equal(marker.Data.begin(), marker.Data.begin() + 6, std::string("Exif\0\0", 6).begin()))
      return TExif(exif_data_new_from_data(marker.Data.data(), static_cast<unsigned>(marker.Data.size())),
                   exif_data_unref);
  return TExif(nullptr, exif_data_unref);
}

struct TStamp {
  ino_t Inode = 0;
  long long Changed = 0;
  bool operator==(const TStamp&) const = default;
};

TStamp StampOf(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, static_cast<long long>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

class WebAlbum : public ::testing::Test {
protected:
  void SetUp() override {
    Program = TProgramFolder(Temp).Path();
    Album = Temp.MakeFolder("album");
    Temp.MakeFolder("pics");
  }

  std::string Picture(const std::string& name, const std::string& bytes) const {
    return Temp.Write("pics/" + name, bytes);
  }

  // Runs the album; the error's message, or "".
  std::string Run(const std::vector<std::string>& pictures, TWebOptions web, const std::string& title = "T",
                  bool clean = false, TRecordingProgress* lines = nullptr, bool dryRun = false) const {
    TStringList buffer;
    TAlbumRun run;
    run.DryRun = dryRun;
    run.Clean = clean;
    run.Web = web;
    try {
      CreateAlbum({Album, title, "A", pictures, Program}, buffer, lines, run);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  std::string InAlbum(const std::string& name) const { return Album + "/" + name; }
  TReadBack ReadBack(const std::string& name) const { return ReadBackJpeg(TTempFolder::Read(InAlbum(name))); }

  std::map<std::string, TStamp> Stamps() const {
    std::map<std::string, TStamp> stamps;
    for (const auto& entry : fs::recursive_directory_iterator(Album))
      stamps[fs::relative(entry.path(), Album).string()] = StampOf(entry.path());
    return stamps;
  }

  static TWebOptions Index(int size = 240) {
    TWebOptions web;
    web.Index = true;
    web.ThumbnailSize = size;
    return web;
  }
  static TWebOptions WebCopies(int maxSize, bool keepMetadata = false) {
    TWebOptions web;
    web.MaxSize = maxSize;
    web.KeepMetadata = keepMetadata;
    return web;
  }

  TTempFolder Temp;
  std::string Program, Album;
};

// Every tile links its page in list order, by the picture's name (escaped as
// on the pages) and its thumbnail at the size it really has; a picture that
// no thumbnail can be made of shows its name, a picture listed twice its one
// thumbnail.
TEST_F(WebAlbum, TheIndexShowsEveryPageByItsThumbnailInListOrder) {
  const std::string turned = Picture("turned.jpg", TurnedPhoto());
  const std::string odd = Picture("b c#%\xC3\xA9.png", MakePng(Quadrants(300, 100, Red, Green, Blue, Yellow), 8));
  const std::string gif = Picture(
      "anim.gif",
      MakeGif({Quadrants(90, 90, Red, Green, Blue, Yellow), Quadrants(90, 90, Black, Black, Black, Black)}, false));
  const std::string bmp = Picture("small.bmp", MakeBmp(Quadrants(40, 20, Red, Green, Blue, Yellow), 24));
  const std::string notes = Picture("notes.txt", "not a picture");
  ASSERT_EQ(Run({turned, odd, gif, notes, turned, bmp}, Index(120), "Caf\xC3\xA9 & <co>"), "");

  const std::string index = TTempFolder::Read(InAlbum("index.html"));
  EXPECT_NE(index.find("<h1>Caf&#233; &amp; &lt;co&gt;</h1>"), std::string::npos) << index;
  const std::vector<TTile> expected = {
      {"page0.html", "thumbs/turned.jpg.jpg", "turned.jpg", 120, 90, ""},
      {"page1.html", "thumbs/b%20c%23%25%C3%A9.png.jpg", "b c#%&#233;.png", 120, 40, ""},
      {"page2.html", "thumbs/anim.gif.jpg", "anim.gif", 90, 90, ""},
      {"page3.html", "", "", 0, 0, "notes.txt"},
      {"page4.html", "thumbs/turned.jpg.jpg", "turned.jpg", 120, 90, ""},
      {"page5.html", "thumbs/small.bmp.jpg", "small.bmp", 40, 20, ""},
  };
  const std::vector<TTile> tiles = TilesOf(index);
  EXPECT_EQ(tiles, expected);
  for (const TTile& tile : tiles) {
    if (tile.Source.empty()) continue;
    SCOPED_TRACE(tile.Source);
    const TReadBack thumbnail = ReadBack(PercentDecoded(tile.Source));
    EXPECT_EQ(thumbnail.Pixels.Width, tile.Width);
    EXPECT_EQ(thumbnail.Pixels.Height, tile.Height);
  }
  // Upright as a browser shows the photo: red at the top left, yellow at the
  // bottom right; the animation's first frame.
  const TReadBack upright = ReadBack("thumbs/turned.jpg.jpg");
  EXPECT_TRUE(Near(PixelAt(upright.Pixels, 10, 10), Red, 24)) << Describe(PixelAt(upright.Pixels, 10, 10));
  EXPECT_TRUE(Near(PixelAt(upright.Pixels, 110, 80), Yellow, 24)) << Describe(PixelAt(upright.Pixels, 110, 80));
  EXPECT_TRUE(Near(PixelAt(ReadBack("thumbs/anim.gif.jpg").Pixels, 10, 10), Red, 24));
  EXPECT_FALSE(TTempFolder::Exists(InAlbum("thumbs/notes.txt.jpg")));
  // The pages and copies are the plain album's.
  EXPECT_EQ(TTempFolder::Read(InAlbum("turned.jpg")), TTempFolder::Read(turned));
  EXPECT_NE(TTempFolder::Read(InAlbum("page1.html")).find("SRC=\"b%20c%23%25%C3%A9.png\""), std::string::npos);
}

// A JPEG larger than the web size goes in as a web copy under its own name;
// smaller ones and other pictures are byte copies.
TEST_F(WebAlbum, LargePhotosGoInAsWebCopiesWithoutWhatLocatesOrIdentifies) {
  const std::string large = Picture("large.jpg", TurnedPhoto());
  const std::string small = Picture("small.jpg", Bytes(Quadrants(200, 100, Red, Green, Blue, Yellow)));
  const std::string png = Picture("wide.png", MakePng(Quadrants(900, 100, Red, Green, Blue, Yellow), 8));
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "metadata kept" : "metadata dropped");
    fs::remove_all(Album);
    fs::create_directory(Album);
    ASSERT_EQ(Run({large, small, png}, WebCopies(320, keep)), "");

    const TReadBack copy = ReadBack("large.jpg");
    EXPECT_EQ(copy.Pixels.Width, 320);
    EXPECT_EQ(copy.Pixels.Height, 240);
    EXPECT_TRUE(Near(PixelAt(copy.Pixels, 20, 20), Red, 24)) << Describe(PixelAt(copy.Pixels, 20, 20));
    const TExif exif = ExifOf(copy);
    ASSERT_TRUE(exif);
    ExifEntry* orientation = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(exif_get_short(orientation->data, exif_data_get_byte_order(exif.get())), 1);
    EXPECT_EQ(exif->ifd[EXIF_IFD_GPS]->count > 0, keep) << "GPS position";
    EXPECT_EQ(exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_BODY_SERIAL_NUMBER) != nullptr, keep);
    EXPECT_EQ(exif->size > 0, keep) << "embedded thumbnail";
    EXPECT_EQ(TTempFolder::Read(InAlbum("small.jpg")), TTempFolder::Read(small));
    EXPECT_EQ(TTempFolder::Read(InAlbum("wide.png")), TTempFolder::Read(png));
    EXPECT_NE(TTempFolder::Read(InAlbum("page0.html")).find("SRC=\"large.jpg\""), std::string::npos);
  }
}

// The picture itself, lying in the album folder, and a file of the user's
// with its bytes are the user's originals: a web copy never takes their place.
TEST_F(WebAlbum, AWebCopyNeverReplacesThePictureItselfOrTheUsersCopy) {
  const std::string inPlace = Temp.Write("album/here.jpg", TurnedPhoto());
  const std::string elsewhere = Picture("there.jpg", TurnedPhoto());
  Temp.Write("album/there.jpg", TurnedPhoto());
  TRecordingProgress lines;
  ASSERT_EQ(Run({inPlace, elsewhere}, WebCopies(320), "T", false, &lines), "");
  EXPECT_EQ(TTempFolder::Read(inPlace), TurnedPhoto());
  EXPECT_EQ(TTempFolder::Read(InAlbum("there.jpg")), TurnedPhoto());
  EXPECT_EQ(lines.Taken, (std::vector<std::string>{"here.jpg -> here (2).jpg", "there.jpg -> there (2).jpg"}));
  EXPECT_EQ(ReadBack("here (2).jpg").Pixels.Width, 320);
  EXPECT_EQ(ReadBack("there (2).jpg").Pixels.Width, 320);
}

// A re-run keeps each thumbnail and web copy while its picture is the one it
// was made of and the options that made it are the same; the pages and the
// index are written anew.
TEST_F(WebAlbum, ARerunRemakesOnlyWhatAPictureOrAnOptionChanged) {
  const std::string a = Picture("a.jpg", TurnedPhoto());
  const std::string b = Picture("b.png", MakePng(Quadrants(80, 40, Red, Green, Blue, Yellow), 8));
  TWebOptions both = Index();
  both.MaxSize = 320;

  struct TRerunCase {
    const char* What;
    std::function<void(TWebOptions&)> Change;
    std::vector<std::string> Remade;
  };
  const TRerunCase cases[] = {
      {"a new title only", [](TWebOptions&) {}, {}},
      {"another thumbnail size",
       [](TWebOptions& web) { web.ThumbnailSize = 100; },
       {"thumbs/a.jpg.jpg", "thumbs/b.png.jpg"}},
      {"another web size", [](TWebOptions& web) { web.MaxSize = 300; }, {"a.jpg"}},
      {"another quality", [](TWebOptions& web) { web.Quality = 60; }, {"a.jpg"}},
      {"metadata kept", [](TWebOptions& web) { web.KeepMetadata = true; }, {"a.jpg"}},
      {"no web copies", [](TWebOptions& web) { web.MaxSize = 0; }, {"a.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(Run({a, b}, both, "First"), "");
    const auto before = Stamps();
    TWebOptions web = both;
    c.Change(web);
    ASSERT_EQ(Run({a, b}, web, c.What), "");
    const auto now = Stamps();
    for (const auto& [name, stamp] : before) {
      if (name.starts_with("page") || name == "index.html" || name == ".velumbra-record" || name == "thumbs") continue;
      const bool remade = std::find(c.Remade.begin(), c.Remade.end(), name) != c.Remade.end();
      EXPECT_EQ(now.at(name) != stamp, remade) << name;
    }
    EXPECT_NE(TTempFolder::Read(InAlbum("index.html")).find(c.What), std::string::npos);
  }
  ASSERT_EQ(Run({a, b}, both, "First"), "");
  EXPECT_EQ(ReadBack("a.jpg").Pixels.Width, 320);

  // A picture that changed: its copy and its thumbnail only.
  SetModified(b, Modified(b) + 10);
  const auto before = Stamps();
  ASSERT_EQ(Run({a, b}, both, "First"), "");
  const auto after = Stamps();
  for (const char* name : {"a.jpg", "thumbs/a.jpg.jpg"}) EXPECT_EQ(after.at(name), before.at(name)) << name;
  for (const char* name : {"b.png", "thumbs/b.png.jpg"}) EXPECT_NE(after.at(name), before.at(name)) << name;
}

// What stands at the index's names and is not the album's stops the run
// before its first write; the album's names for pictures are kept clear of
// them.
TEST_F(WebAlbum, TheIndexsNamesAreTheAlbumsOrTheRunStops) {
  const std::string a = Picture("a.jpg", Bytes(Quadrants(64, 48, Red, Green, Blue, Yellow)));
  const std::string outside = Temp.MakeFolder("outside");
  const auto stops = [&](const std::string& name) { return NotTheAlbums(Album + "/" + name); };
  const struct {
    const char* What;
    std::function<void()> Plant;
    std::string Error;
  } cases[] = {
      {"a file of the user's at thumbs", [&] { Temp.Write("album/thumbs", "mine"); }, stops("thumbs")},
      {"a link to a folder outside at thumbs", [&] { fs::create_directory_symlink(outside, InAlbum("thumbs")); },
       stops("thumbs")},
      {"a folder of the user's at thumbs",
       [&] {
         fs::create_directory(InAlbum("thumbs"));
         Temp.Write("album/thumbs/a.jpg.jpg", "my own thumbnail");
       },
       stops("thumbs")},
      {"a page of the user's at index.html", [&] { Temp.Write("album/index.html", "<p>my index"); },
       stops("index.html")},
      {"the album's thumbnail replaced by the user's",
       [&] {
         ASSERT_EQ(Run({a}, Index()), "");
         fs::remove(InAlbum("thumbs/a.jpg.jpg"));
         Temp.Write("album/thumbs/a.jpg.jpg", "my own thumbnail");
       },
       stops("thumbs/a.jpg.jpg")},
      {"the album's thumbnail folder replaced by the user's",
       [&] {
         ASSERT_EQ(Run({a}, Index()), "");
         fs::remove_all(InAlbum("thumbs"));
         fs::create_directory(InAlbum("thumbs"));
       },
       stops("thumbs")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(Album);
    fs::create_directory(Album);
    c.Plant();
    const auto planted = Stamps();
    EXPECT_EQ(Run({a}, Index()), c.Error);
    EXPECT_EQ(Stamps(), planted) << "nothing written";
    EXPECT_TRUE(fs::is_empty(outside));
  }

  // Pictures named like the index's files go in under other names.
  fs::remove_all(Album);
  fs::create_directory(Album);
  const std::string thumbs = Picture("thumbs", Bytes(Quadrants(64, 48, Red, Green, Blue, Yellow)));
  const std::string index = Picture("INDEX.HTML", "not a page");
  ASSERT_EQ(Run({thumbs, index}, Index()), "");
  EXPECT_TRUE(fs::is_directory(InAlbum("thumbs")));
  EXPECT_EQ(TTempFolder::Read(InAlbum("thumbs (2)")), TTempFolder::Read(thumbs));
  EXPECT_EQ(TTempFolder::Read(InAlbum("INDEX (2).HTML")), "not a page");
  EXPECT_TRUE(TTempFolder::Exists(InAlbum("thumbs/thumbs (2).jpg")));
}

// A stopped run's thumbnail folder under its temporary name goes with the
// next run, while empty; anything in it keeps it.
TEST_F(WebAlbum, AThumbnailFolderAStoppedRunLeftGoesWithTheNextRun) {
  const std::string a = Picture("a.jpg", Bytes(Quadrants(64, 48, Red, Green, Blue, Yellow)));
  fs::create_directory(InAlbum(".velumbra-0123456789abcdef.tmp"));
  fs::create_directory(InAlbum(".velumbra-fedcba9876543210.tmp"));
  Temp.Write("album/.velumbra-fedcba9876543210.tmp/mine", "kept");
  ASSERT_EQ(Run({a}, Index()), "");
  EXPECT_FALSE(TTempFolder::Exists(InAlbum(".velumbra-0123456789abcdef.tmp")));
  EXPECT_EQ(TTempFolder::Read(InAlbum(".velumbra-fedcba9876543210.tmp/mine")), "kept");
}

// The clean-up removes the album's thumbnails the index no longer shows, and
// with no index asked for, the index and its folder; never a file of the
// user's, which keeps the folder too.
TEST_F(WebAlbum, CleanRemovesWhatTheIndexNoLongerShows) {
  const std::string a = Picture("a.jpg", Bytes(Quadrants(64, 48, Red, Green, Blue, Yellow)));
  const std::string b = Picture("b.jpg", Bytes(Quadrants(48, 64, Red, Green, Blue, Yellow)));
  ASSERT_EQ(Run({a, b}, Index()), "");
  TRecordingProgress lines;
  ASSERT_EQ(Run({a}, Index(), "T", true, &lines), "");
  EXPECT_TRUE(TTempFolder::Exists(InAlbum("thumbs/a.jpg.jpg")));
  EXPECT_FALSE(TTempFolder::Exists(InAlbum("thumbs/b.jpg.jpg")));
  EXPECT_NE(std::find(lines.Files.begin(), lines.Files.end(), "remove thumbs/b.jpg.jpg"), lines.Files.end());

  for (const bool usersFile : {true, false}) {
    SCOPED_TRACE(usersFile ? "a file of the user's in thumbs" : "only the album's");
    ASSERT_EQ(Run({a, b}, Index()), "");
    if (usersFile) Temp.Write("album/thumbs/notes.txt", "mine");
    ASSERT_EQ(Run({a, b}, {}, "T", true), "");
    EXPECT_FALSE(TTempFolder::Exists(InAlbum("index.html")));
    EXPECT_FALSE(TTempFolder::Exists(InAlbum("thumbs/a.jpg.jpg")));
    EXPECT_EQ(fs::is_directory(InAlbum("thumbs")), usersFile);
    if (usersFile) {
      EXPECT_EQ(TTempFolder::Read(InAlbum("thumbs/notes.txt")), "mine");
      fs::remove(InAlbum("thumbs/notes.txt"));
    }
  }
}

// The dry run lists what the run then does, in the same order, and writes
// nothing.
TEST_F(WebAlbum, TheDryRunListsWhatTheRunDoes) {
  const std::string a = Picture("a.jpg", TurnedPhoto());
  const std::string b = Picture("b.txt", "text");
  TWebOptions web = Index();
  web.MaxSize = 320;
  TRecordingProgress dry, real;
  ASSERT_EQ(Run({a, b}, web, "T", false, &dry, true), "");
  EXPECT_TRUE(fs::is_empty(Album));
  ASSERT_EQ(Run({a, b}, web, "T", false, &real), "");
  EXPECT_EQ(dry.Files, real.Files);
  EXPECT_EQ(real.Files, (std::vector<std::string>{"create left.bmp", "create right.bmp", "create a.jpg", "create b.txt",
                                                  "create thumbs", "create thumbs/a.jpg.jpg", "create page0.html",
                                                  "create page1.html", "create index.html"}));
}

}  // namespace
