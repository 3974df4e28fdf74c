// The album folder belongs to the user and may hold anything: links to files
// and folders outside, FIFOs, folders and hard links at the album's names,
// photos the user keeps there, pages the user wrote or copied in. Whatever it
// holds, nothing outside the folder changes, no file the album did not write
// is replaced or removed, and a name that cannot be used stops the run before
// its first write with an error that names it.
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
#include "tests/support/AlbumExpectations.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The table's cases act on the fixture from outside, hence public.
class HostileFolder : public ::testing::Test {
public:
  void SetUp() override {
    // Program is joined to file names without a separator, as in Arrow, so the path must already
    // end with one.
    Program = TProgramFolder(Temp).Path();
    Album = Temp.MakeFolder("album");
    Outside = Temp.MakeFolder("outside");
    Temp.Write("outside/file.txt", "outside bytes");
    Temp.MakeFolder("pics");
    // The size 3000 and the seed 7 come back in later tests: the backup check compares with
    // PatternBytes(3000, 7), the look-alike is made of 3000 bytes, and the second test rewrites
    // the photo with both. Change them together.
    Photo = Temp.Write("pics/a.jpg", PatternBytes(3000, 7));
  }

  // Entries of a folder as "bytes", "-> target", "<dir>", "<fifo>"; the
  // album's record aside.
  static std::map<std::string, std::string> Listing(const std::string& folder) {
    // Maps each name to what stands there, so one comparison with an expected map finds a lost,
    // altered or extra entry alike. The folder is not searched below its first level: a folder
    // inside shows as "<dir>" whatever it holds.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
      // With the record left out, a case that plants something at the record's own name expects an
      // empty map, although its link is still in the folder.
      if (entry.path().filename() == RecordFileName) continue;
      // symlink_status looks at the entry itself. With status, a link would show as the file or
      // folder it points to, and a dangling one as missing.
      const auto status = fs::symlink_status(entry.path());
      std::string& shown = entries[entry.path().filename().string()];
      // Reading comes last because it is right for plain files only: opening a FIFO to read it
      // would block until a writer came, and reading a link would show its target's bytes.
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
  std::string Run() { return RunWith({Photo}); }
  // Gives the failure back as text, so the tables compare success and error in the same way, with
  // "" for success. Only Exception and its subclasses are turned into text; anything else fails
  // the test through gtest.
  std::string RunWith(const std::vector<std::string>& pictures, TAlbumRun run = {}) {
    TStringList buffer;
    try {
      CreateAlbum({Album, "T", "A", pictures, Program}, buffer, nullptr, run);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  std::string Arrow(const char* name) const { return TTempFolder::Read(Program + name); }
  // The page a one-picture run writes. "T" and "A" must stay the title and author that RunWith
  // passes to CreateAlbum, or no expected page matches a written one.
  static std::string Page(const std::string& picture) {
    TStringList page;
    AddPageLines(page, {0, 1, "T", "A", picture});
    return page.Text();
  }
  // The album's files when the picture went in under the name.
  std::map<std::string, std::string> AlbumWith(const std::string& pictureName) const {
    // The complete folder after a successful run, so a fifth entry fails the comparison unless the
    // case adds it. The name counts twice: as the copy's file name and inside the page that shows
    // it.
    return {{"left.bmp", Arrow("left.bmp")},
            {"right.bmp", Arrow("right.bmp")},
            {pictureName, TTempFolder::Read(Photo)},
            {"page0.html", Page(pictureName)}};
  }

  TTempFolder Temp;
  std::string Program, Album, Outside, Photo;
};

struct THostileCase {
  const char* What;
  // Called on the emptied album folder just before the run.
  std::function<void(HostileFolder&)> Plant;
  std::string Error;  // "" for none; "%" stands for the album folder
  // A function rather than a map, because it is called after the run and reads the photo and the
  // arrows through the fixture.
  std::function<std::map<std::string, std::string>(HostileFolder&)> Expected;  // the album folder afterwards
};

// A file not the album's at a fixed name stops the run before its first
// write; the folder holds afterwards what was planted, and nothing else.
std::string Stops(const char* name) { return NotTheAlbums(std::string("%/") + name); }

TEST_F(HostileFolder, NothingOutsideChangesAndNothingForeignIsLost) {
  const std::string out = Outside + "/file.txt";
  const std::string fifo = "<fifo>";
  // The returned function copies both strings. They are parameters of the outer call and are gone
  // by the time the loop calls it.
  const auto only = [](std::string name, std::string shown) {
    return [name, shown](HostileFolder&) { return std::map<std::string, std::string>{{name, shown}}; };
  };
  // The result when the picture's name is taken: the planted entry stays at a.jpg, the picture
  // goes to "a (2).jpg", and page0.html shows that new name. With the two arrows that makes five
  // entries.
  const auto numbered = [](std::string shown) {
    return [shown](HostileFolder& f) {
      auto album = f.AlbumWith("a (2).jpg");
      album["a.jpg"] = shown;
      return album;
    };
  };
  // What is expected depends on the name and the bytes. A foreign entry at a page or an arrow
  // stops the run, while one at the picture's name sends the picture to "a (2).jpg". A regular
  // file that already holds the arrow's or the picture's very bytes causes neither. In the cases
  // that stop, a map of one entry also proves that no arrow, copy or page was written before the
  // error.
  const THostileCase cases[] = {
      {"link to a file at a page", [&](HostileFolder& f) { fs::create_symlink(out, f.Album + "/page0.html"); },
       Stops("page0.html"), only("page0.html", "-> " + out)},
      {"link to a file at the picture's name", [&](HostileFolder& f) { fs::create_symlink(out, f.Album + "/a.jpg"); },
       "", numbered("-> " + out)},
      {"link to a folder at the picture's name",
       [&](HostileFolder& f) { fs::create_symlink(f.Outside, f.Album + "/a.jpg"); }, "", numbered("-> " + Outside)},
      {"link to the program's other arrow",
       [&](HostileFolder& f) { fs::create_symlink(f.Program + "right.bmp", f.Album + "/left.bmp"); }, Stops("left.bmp"),
       only("left.bmp", "-> " + Program + "right.bmp")},
      {"dangling link at a page",
       [&](HostileFolder& f) { fs::create_symlink(f.Outside + "/new.txt", f.Album + "/page0.html"); },
       Stops("page0.html"), only("page0.html", "-> " + Outside + "/new.txt")},
      {"FIFO at a page", [&](HostileFolder& f) { mkfifo((f.Album + "/page0.html").c_str(), 0644); },
       Stops("page0.html"), only("page0.html", fifo)},
      {"FIFO at the picture's name", [&](HostileFolder& f) { mkfifo((f.Album + "/a.jpg").c_str(), 0644); }, "",
       numbered(fifo)},
      {"folder at a page", [&](HostileFolder& f) { fs::create_directory(f.Album + "/page0.html"); },
       Stops("page0.html"), only("page0.html", "<dir>")},
      {"folder at an arrow", [&](HostileFolder& f) { fs::create_directory(f.Album + "/right.bmp"); },
       Stops("right.bmp"), only("right.bmp", "<dir>")},
      {"folder at the picture's name", [&](HostileFolder& f) { fs::create_directory(f.Album + "/a.jpg"); }, "",
       numbered("<dir>")},
      {"hard link at a page", [&](HostileFolder& f) { fs::create_hard_link(out, f.Album + "/page0.html"); },
       Stops("page0.html"), only("page0.html", "outside bytes")},
      {"hand-written page", [&](HostileFolder& f) { f.Temp.Write("album/page0.html", "<P>my own page"); },
       Stops("page0.html"), only("page0.html", "<P>my own page")},
      {"read-only page",
       [&](HostileFolder& f) {
         // The page has to be written before its mode is taken down to 0444; the end of the loop
         // gives the write permission back.
         f.Temp.Write("album/page0.html", "old page");
         chmod((f.Album + "/page0.html").c_str(), 0444);
       },
       Stops("page0.html"), only("page0.html", "old page")},
      {"photo of the user's at an arrow", [&](HostileFolder& f) { f.Temp.Write("album/left.bmp", "my photo"); },
       Stops("left.bmp"), only("left.bmp", "my photo")},
      {"the program's very arrow bytes at an arrow",
       [&](HostileFolder& f) { f.Temp.Write("album/left.bmp", f.Arrow("left.bmp")); }, "",
       [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
      {"link at the record's name",
       [&](HostileFolder& f) { fs::create_symlink(out, f.Album + "/" + std::string(RecordFileName)); },
       Stops(".velumbra-record"), [](HostileFolder&) { return std::map<std::string, std::string>{}; }},
      {"foreign photo at the picture's name",
       [&](HostileFolder& f) { f.Temp.Write("album/a.jpg", "the user's own photo"); }, "",
       numbered("the user's own photo")},
      {"foreign photo with the picture's very bytes",
       [&](HostileFolder& f) { f.Temp.Write("album/a.jpg", TTempFolder::Read(f.Photo)); }, "",
       [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
      {"foreign photo under the other letter case",
       [&](HostileFolder& f) { f.Temp.Write("album/A.JPG", "the user's own photo"); }, "",
       [&](HostileFolder& f) {
         // Here a.jpg and A.JPG are two names, so the picture keeps its own and no "(2)" appears;
         // the folder ends with five entries.
         auto album = f.AlbumWith("a.jpg");
         album["A.JPG"] = "the user's own photo";
         return album;
       }},
      {"a temporary file a stopped run left",
       [&](HostileFolder& f) { f.Temp.Write("album/.velumbra-0123456789abcdef.tmp", "half a copy"); }, "",
       [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
      {"a file of the user's named almost like one",
       [&](HostileFolder& f) { f.Temp.Write("album/.velumbra-notes.tmp", "notes"); }, "",
       [&](HostileFolder& f) {
         // Unlike the name in the case above, with sixteen hexadecimal digits between prefix and
         // suffix, this one must outlast the run. The pair fixes how narrowly leftovers are
         // matched.
         auto album = f.AlbumWith("a.jpg");
         album[".velumbra-notes.tmp"] = "notes";
         return album;
       }},
      {"a damaged record", [&](HostileFolder& f) { f.Temp.Write("album/.velumbra-record", "velumbra-record 1\nxx\n"); },
       "", [&](HostileFolder& f) { return f.AlbumWith("a.jpg"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // remove_all deletes a planted link and not what it points to, so Outside survives the
    // emptying. Outside itself is not reset: a case that damaged it would make the later ones fail
    // too.
    fs::remove_all(Album);
    fs::create_directory(Album);
    c.Plant(*this);
    std::string error = c.Error;
    // Stops does not know the temporary folder and writes "%" for it, so "%/page0.html" in the
    // message becomes the album's full path here. Only the first "%" is replaced.
    if (const auto at = error.find('%'); at != std::string::npos) error.replace(at, 1, Album);
    // The run has to come before both listings, which look at what it left behind.
    EXPECT_EQ(Run(), error);
    EXPECT_EQ(Listing(Album), c.Expected(*this));
    // This catches a write through a link or a hard link as changed bytes in file.txt, and one
    // through the dangling link as a new entry, new.txt.
    EXPECT_EQ(Listing(Outside), (std::map<std::string, std::string>{{"file.txt", "outside bytes"}}));
    // Expected maps take the arrows from the program folder after the run, so an arrow damaged
    // there would alter both sides alike. Comparing with the arrow's source shows it: writing
    // left.bmp through the planted link would have put its bytes into right.bmp.
    EXPECT_EQ(Arrow("right.bmp"), TTempFolder::Read(TProgramFolder::ArrowSource("right.bmp")));
    std::error_code ignored;
    // Undoes the 0444 of the read-only case. The overload with an error code does not throw when
    // page0.html is absent, as after a stop at an arrow, or is a dangling link.
    fs::permissions(Album + "/page0.html", fs::perms::owner_write, fs::perm_options::add, ignored);
  }
}

// What the user does to the album's files after a run makes them the user's:
// a re-run neither replaces nor removes them, and a page copied in from
// another album proves nothing.
TEST_F(HostileFolder, FilesTheUserChangedOrBroughtInAreTheUsers) {
  // Each case is two runs with Change between them. The first takes a.jpg and b.jpg with default
  // settings; the second takes a.jpg and the case's Pictures, with the case's Run.
  const struct {
    const char* What;
    std::function<void(HostileFolder&)> Change;
    // Paths relative to the temporary folder. As b.jpg is in none of these lists, the second run
    // of a case without extras has one page, and page1.html is left over from the first.
    std::vector<std::string> Pictures;  // besides the photo
    TAlbumRun Run;
    std::function<void(HostileFolder&)> Check;
  } cases[] = {
      {"a copy edited in the album",
       [](HostileFolder& f) { f.Temp.Write("album/a.jpg", TTempFolder::Read(f.Photo) + "edited"); },
       {},
       {},
       [](HostileFolder& f) {
         EXPECT_EQ(TTempFolder::Read(f.Album + "/a.jpg"), TTempFolder::Read(f.Photo) + "edited");
         EXPECT_EQ(TTempFolder::Read(f.Album + "/a (2).jpg"), TTempFolder::Read(f.Photo));
       }},
      {"a copy hard-linked for a backup, then its picture edited",
       [](HostileFolder& f) {
         // A failed assertion leaves only this lambda; the second run and the checks still follow.
         ASSERT_TRUE(WaitForTheClockToPass(f.Album + "/a.jpg"));
         fs::create_hard_link(f.Album + "/a.jpg", f.Outside + "/backup.jpg");
         f.Temp.Write("pics/a.jpg", "edited photo");
       },
       {},
       {},
       // The link changed the copy's change time, not its size or time: it is
       // still the album's, and replaced by a new file, so the backup keeps
       // the old bytes.
       [](HostileFolder& f) {
         EXPECT_EQ(TTempFolder::Read(f.Outside + "/backup.jpg"), PatternBytes(3000, 7));
         EXPECT_EQ(TTempFolder::Read(f.Album + "/a.jpg"), "edited photo");
         // A "(2)" here would mean that the run had taken the linked copy for the user's file.
         EXPECT_FALSE(fs::exists(f.Album + "/a (2).jpg"));
       }},
      {"a page copied from another album",
       [](HostileFolder& f) {
         // The page names mine.jpg as its picture and the new picture has the same name. Were the
         // page believed, the user's photo would count as the album's and could be replaced.
         f.Temp.Write("album/mine.jpg", "my own photo");
         f.Temp.Write("album/page7.html", HostileFolder::Page("mine.jpg"));
         f.Temp.Write("pics/mine.jpg", "another mine");
       },
       {"pics/mine.jpg"},
       {.Clean = true},
       [](HostileFolder& f) {
         EXPECT_EQ(TTempFolder::Read(f.Album + "/mine.jpg"), "my own photo");
         EXPECT_EQ(TTempFolder::Read(f.Album + "/mine (2).jpg"), "another mine");
         // Page 7 lies beyond the two pages of this run, and cleaning is on, yet the page stays.
         EXPECT_EQ(TTempFolder::Read(f.Album + "/page7.html"), HostileFolder::Page("mine.jpg"));
       }},
      {"a page beyond the last edited, then cleaned",
       [](HostileFolder& f) { f.Temp.Write("album/page1.html", "edited page"); },
       {},
       {.Clean = true},
       [](HostileFolder& f) { EXPECT_EQ(TTempFolder::Read(f.Album + "/page1.html"), "edited page"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(Album);
    fs::create_directory(Album);
    // The hard-link case overwrites the photo, so each case writes it afresh.
    Photo = Temp.Write("pics/a.jpg", PatternBytes(3000, 7));
    const std::string second = Temp.Write("pics/b.jpg", PatternBytes(100, 3));
    // Without a first run that succeeds, the album would own no files and the change would prove
    // nothing, so a failure ends the test.
    ASSERT_EQ(RunWith({Photo, second}), "");
    c.Change(*this);
    std::vector<std::string> pictures{Photo};
    for (const auto& extra : c.Pictures) pictures.push_back(Temp / extra);
    // In none of these cases does the run stop: it works around the user's files.
    EXPECT_EQ(RunWith(pictures, c.Run), "");
    c.Check(*this);
  }
}

// A folder that every user may write into, with the sticky bit, as /tmp:
// whatever other users put there, at any name, stays theirs. Run as root,
// which the system would let replace anything.
TEST_F(HostileFolder, OtherUsersFilesInASharedFolderStayTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  constexpr uid_t Bea = 65534, Carl = 65533;
  // lchown changes the owner of a link itself; chown would hand over the file outside that the
  // link points to. The user's number serves as the group's too.
  const auto own = [](const std::string& path, uid_t user) { ASSERT_EQ(lchown(path.c_str(), user, user), 0); };
  const struct {
    const char* What;
    std::function<void(HostileFolder&)> Plant;
    std::vector<std::string> Pictures;
    std::string Error;
    std::function<void(HostileFolder&)> Check;
  } cases[] = {
      {"another user's file at a page",
       [&](HostileFolder& f) { own(f.Temp.Write("album/page0.html", "Bea's page"), Bea); },
       {"pics/a.jpg"},
       Stops("page0.html"),
       [](HostileFolder& f) { EXPECT_EQ(TTempFolder::Read(f.Album + "/page0.html"), "Bea's page"); }},
      {"another user's link at an arrow",
       [&](HostileFolder& f) {
         fs::create_symlink(f.Outside + "/file.txt", f.Album + "/left.bmp");
         own(f.Album + "/left.bmp", Bea);
       },
       {"pics/a.jpg"},
       Stops("left.bmp"),
       [](HostileFolder&) {}},
      {"another user's FIFO at an arrow",
       [&](HostileFolder& f) {
         mkfifo((f.Album + "/right.bmp").c_str(), 0666);
         own(f.Album + "/right.bmp", Bea);
       },
       {"pics/a.jpg"},
       Stops("right.bmp"),
       [](HostileFolder&) {}},
      {"another user's copy of the very picture",
       [&](HostileFolder& f) { own(f.Temp.Write("album/a.jpg", TTempFolder::Read(f.Photo)), Bea); },
       {"pics/a.jpg"},
       "",
       [](HostileFolder& f) {
         // The first test lets a file with the picture's very bytes pass as the album's copy. Here
         // the owner differs, so the same bytes are foreign, and the page must show the numbered
         // name.
         EXPECT_EQ(TTempFolder::Read(f.Album + "/a (2).jpg"), TTempFolder::Read(f.Photo));
         EXPECT_EQ(TTempFolder::Read(f.Album + "/page0.html"), HostileFolder::Page("a (2).jpg"));
       }},
      {"another user's look-alike with the picture's size and time",
       [&](HostileFolder& f) {
         // The 3000 bytes match the photo's size and the next line copies its time, so content and
         // owner are what still tell the two files apart.
         const std::string planted = f.Temp.Write("album/a.jpg", std::string(3000, 'x'));
         SetModified(planted, Modified(f.Photo));
         SetModified(f.Photo, Modified(f.Photo));
         own(planted, Bea);
       },
       {"pics/a.jpg"},
       "",
       [](HostileFolder& f) {
         EXPECT_EQ(TTempFolder::Read(f.Album + "/a.jpg"), std::string(3000, 'x'));
         EXPECT_EQ(TTempFolder::Read(f.Album + "/a (2).jpg"), TTempFolder::Read(f.Photo));
       }},
      {"a page planted by one user, showing a third user's photo",
       [&](HostileFolder& f) {
         // Bea's page points at Carl's photo, and the run brings a picture of that name. Neither
         // file may be taken for the album's on the page's word.
         own(f.Temp.Write("album/page5.html", HostileFolder::Page("mine.jpg")), Bea);
         own(f.Temp.Write("album/mine.jpg", "Carl's photo"), Carl);
         f.Temp.Write("pics/mine.jpg", "root's mine");
       },
       {"pics/a.jpg", "pics/mine.jpg"},
       "",
       [](HostileFolder& f) {
         EXPECT_EQ(TTempFolder::Read(f.Album + "/mine.jpg"), "Carl's photo");
         EXPECT_EQ(TTempFolder::Read(f.Album + "/mine (2).jpg"), "root's mine");
         EXPECT_EQ(TTempFolder::Read(f.Album + "/page5.html"), HostileFolder::Page("mine.jpg"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(Album);
    fs::create_directory(Album);
    // Set after the folder is made, because the umask may strip write permission from a new
    // folder.
    chmod(Album.c_str(), 01777);
    c.Plant(*this);
    std::vector<std::string> pictures;
    for (const auto& path : c.Pictures) pictures.push_back(Temp / path);
    std::string error = c.Error;
    if (const auto at = error.find('%'); at != std::string::npos) error.replace(at, 1, Album);
    // Cleaning is on in every case, so the checks cover removal as well as replacement.
    EXPECT_EQ(RunWith(pictures, {.Clean = true}), error);
    c.Check(*this);
    EXPECT_EQ(Listing(Outside), (std::map<std::string, std::string>{{"file.txt", "outside bytes"}}));
  }
}

}  // namespace
