// The album folder belongs to the user and may hold anything: links to files
// and folders outside, FIFOs, folders and hard links at the album's names,
// photos the user keeps there. Whatever it holds, nothing outside the folder
// changes, no file the album did not write is lost, and a name that cannot be
// used is an error that names it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "album/AlbumAssembly.h"
#include "album/PageFormat.h"
#include "base/Exceptions.h"
#include "base/StringList.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The table's cases act on the fixture from outside, hence public.
class HostileFolder : public ::testing::Test {
public:
  void SetUp() override {
    // Ends in a separator: file names are appended to it directly, as in Program + "right.bmp".
    Program = TProgramFolder(Temp).Path();
    Album = Temp.MakeFolder("album");
    Outside = Temp.MakeFolder("outside");
    Temp.Write("outside/file.txt", "outside bytes");
    Temp.MakeFolder("pics");
    Photo = Temp.Write("pics/a.jpg", PatternBytes(3000, 7));
  }

  // Entries of a folder as "bytes", "-> target", "<dir>", "<fifo>".
  static std::map<std::string, std::string> Listing(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
      // The status of the entry itself, not of a link's target, so a link is listed as a link. The
      // kinds are told apart before anything is read because reading a FIFO without a writer would
      // block.
      const auto status = fs::symlink_status(entry.path());
      std::string& shown = entries[entry.path().filename().string()];
      if (fs::is_symlink(status))
        shown = "-> " + fs::read_symlink(entry.path()).string();
      else if (fs::is_directory(status))
        shown = "<dir>";
      else if (fs::is_fifo(status))
        shown = "<fifo>";
      else
        shown = TTempFolder::Read(entry.path().string());
    }
    return entries;
  }

  // Runs the album of one picture; returns the error's message, or "".
  std::string Run() {
    // Errors derived from Exception become text for the table to compare. Anything else leaves the
    // function and fails the test.
    TStringList buffer;
    try {
      CreateAlbum({Album, "T", "A", {Photo}, Program}, buffer);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  std::string Arrow(const char* name) const { return TTempFolder::Read(Program + name); }
  // Page 0 of 1 with the title and author that Run uses, built by the same AddPageLines as the
  // album. It therefore checks which picture the page names, not the layout of the page.
  static std::string Page(const std::string& picture) {
    TStringList page;
    AddPageLines(page, {0, 1, "T", "A", picture});
    return page.Text();
  }
  // The album's files when the picture went in under the name.
  std::map<std::string, std::string> AlbumWith(const std::string& pictureName) const {
    // Four files: both arrows, the picture under the given name and the page pointing to it. The
    // arrows are read from the program folder at the time of the call, so damage there would go
    // unnoticed here; the test checks that folder's right.bmp separately.
    return {{"left.bmp", Arrow("left.bmp")},
            {"right.bmp", Arrow("right.bmp")},
            {pictureName, TTempFolder::Read(Photo)},
            {"page0.html", Page(pictureName)}};
  }

  TTempFolder Temp;
  std::string Program, Album, Outside, Photo;
};

// One row of the table. Plant puts the obstacle into an empty album folder, Run then creates the
// album, and Expected builds the complete listing that must be left.
struct THostileCase {
  const char* What;
  std::function<void(HostileFolder&)> Plant;
  std::string Error;  // "" for none; "%" stands for the album folder
  std::function<std::map<std::string, std::string>(HostileFolder&)> Expected;  // the album folder afterwards
};

// The outcome depends on whose name is taken. At a page or an arrow, a link, FIFO or hard link is
// replaced as an entry, while a folder or a read-only page is an error. At the picture's name the
// entry stays and the picture moves on to "a (2).jpg". An entry that already has the picture's
// very bytes is used as it is, with no second copy.
TEST_F(HostileFolder, NothingOutsideChangesAndNothingForeignIsLost) {
  // The lambdas in the table refer to these two strings, so both must outlive the loop.
  const std::string out = Outside + "/file.txt";
  const std::string fifo = "<fifo>";
  const THostileCase cases[] = {
      {"link to a file at a page", [&](HostileFolder& f) { fs::create_symlink(out, f.Album + "/page0.html"); }, "",
       [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
      {"link to a file at the picture's name", [&](HostileFolder& f) { fs::create_symlink(out, f.Album + "/a.jpg"); },
       "",
       [&](HostileFolder& f) {
         // The page has to follow the new name: AlbumWith puts "a (2).jpg" both into the listing
         // and into the expected page0.html.
         auto album = f.AlbumWith("a (2).jpg");
         album["a.jpg"] = "-> " + out;
         return album;
       }},
      {"link to a folder at the picture's name",
       [&](HostileFolder& f) { fs::create_symlink(f.Outside, f.Album + "/a.jpg"); }, "",
       [&](HostileFolder& f) {
         // A link to a folder must not be taken for a folder to copy into, or the picture would
         // land in Outside.
         auto album = f.AlbumWith("a (2).jpg");
         album["a.jpg"] = "-> " + f.Outside;
         return album;
       }},
      {"link to the program's other arrow",
       [&](HostileFolder& f) { fs::create_symlink(f.Program + "right.bmp", f.Album + "/left.bmp"); }, "",
       [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
      {"dangling link at a page",
       [&](HostileFolder& f) { fs::create_symlink(f.Outside + "/new.txt", f.Album + "/page0.html"); }, "",
       [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
      {"FIFO at a page", [&](HostileFolder& f) { mkfifo((f.Album + "/page0.html").c_str(), 0644); }, "",
       [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
      {"FIFO at the picture's name", [&](HostileFolder& f) { mkfifo((f.Album + "/a.jpg").c_str(), 0644); }, "",
       [&](HostileFolder& f) {
         auto album = f.AlbumWith("a (2).jpg");
         album["a.jpg"] = fifo;
         return album;
       }},
      {"folder at a page", [&](HostileFolder& f) { fs::create_directory(f.Album + "/page0.html"); },
       "Cannot create file \"%/page0.html\". Is a directory",
       [&](HostileFolder& f) {
         // Arrows and picture are already there when the page fails, so they remain beside the
         // folder that caused the error.
         auto album = f.AlbumWith("a.jpg");
         album["page0.html"] = "<dir>";
         return album;
       }},
      {"folder at an arrow", [&](HostileFolder& f) { fs::create_directory(f.Album + "/right.bmp"); },
       "Cannot create file %/right.bmp",
       [&](HostileFolder& f) {
         // The arrows come before the picture and the pages, so a failure at right.bmp leaves
         // left.bmp and nothing else of the album.
         return std::map<std::string, std::string>{{"left.bmp", f.Arrow("left.bmp")}, {"right.bmp", "<dir>"}};
       }},
      {"folder at the picture's name", [&](HostileFolder& f) { fs::create_directory(f.Album + "/a.jpg"); }, "",
       [&](HostileFolder& f) {
         auto album = f.AlbumWith("a (2).jpg");
         album["a.jpg"] = "<dir>";
         return album;
       }},
      {"hard link at a page", [&](HostileFolder& f) { fs::create_hard_link(out, f.Album + "/page0.html"); }, "",
       [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
      {"foreign photo at the picture's name",
       [&](HostileFolder& f) { f.Temp.Write("album/a.jpg", "the user's own photo"); }, "",
       [&](HostileFolder& f) {
         auto album = f.AlbumWith("a (2).jpg");
         album["a.jpg"] = "the user's own photo";
         return album;
       }},
      {"foreign photo with the picture's very bytes",
       [&](HostileFolder& f) { f.Temp.Write("album/a.jpg", TTempFolder::Read(f.Photo)); }, "",
       [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
      {"foreign photo under the other letter case",
       [&](HostileFolder& f) { f.Temp.Write("album/A.JPG", "the user's own photo"); }, "",
       [&](HostileFolder& f) {
         // Names that differ in letter case are two files here, so a.jpg is free and both photos
         // end up side by side.
         auto album = f.AlbumWith("a.jpg");
         album["A.JPG"] = "the user's own photo";
         return album;
       }},
      {"read-only page",
       [&](HostileFolder& f) {
         f.Temp.Write("album/page0.html", "old page");
         // The folder itself stays writable, so replacing the page by a rename would succeed; the
         // page's own mode has to be respected.
         chmod((f.Album + "/page0.html").c_str(), 0444);
       },
       "Cannot create file \"%/page0.html\". Permission denied",
       [&](HostileFolder& f) {
         auto album = f.AlbumWith("a.jpg");
         album["page0.html"] = "old page";
         return album;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case starts from an empty album. remove_all deletes links themselves and does not
    // follow them, so Outside survives the reset.
    fs::remove_all(Album);
    fs::create_directory(Album);
    c.Plant(*this);
    std::string error = c.Error;
    // The album's path is known only at run time, so the first "%" is replaced by it. Messages
    // without one, such as "", stay as they are.
    if (const auto at = error.find('%'); at != std::string::npos) error.replace(at, 1, Album);
    EXPECT_EQ(Run(), error);
    // Expected is called after Run, and comparing whole maps also catches files that should not be
    // there, such as leftover temporary ones.
    EXPECT_EQ(Listing(Album), c.Expected(*this));
    EXPECT_EQ(Listing(Outside), (std::map<std::string, std::string>{{"file.txt", "outside bytes"}}));
    // Compared with the original arrow file rather than the program folder's copy, because the
    // case that links left.bmp to the program's right.bmp could damage that copy.
    EXPECT_EQ(Arrow("right.bmp"), TTempFolder::Read(TProgramFolder::ArrowSource("right.bmp")));
    std::error_code ignored;
    // Gives the owner write permission back after the read-only case. After the folder at an arrow
    // there is no page0.html at all; the overload with an error code keeps that from throwing.
    fs::permissions(Album + "/page0.html", fs::perms::owner_write, fs::perm_options::add, ignored);
  }
}

}  // namespace
