// The album's record: what it holds after a run, which records are trusted,
// and albums written before the record existed.
#include "album/AlbumRecord.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "album/AlbumAssembly.h"
#include "album/PageFormat.h"
#include "base/Digest.h"
#include "base/Exceptions.h"
#include "base/StringList.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test makes an album of two pictures, which is six files with the arrows and pages, and then
// reads its record with a new TAlbumRecord. Some rewrite the record's text first and leave the
// album's files as they are, so a different answer can come from the record alone.
class AlbumRecord : public ::testing::Test {
protected:
  void SetUp() override {
    Program = TProgramFolder(Temp).Path();
    Album = Temp.MakeFolder("album");
    Temp.MakeFolder("pics");
    // The space in the name makes the record encode it, as lines are split at spaces.
    A = Temp.Write("pics/a b.jpg", PatternBytes(3000, 1));
    B = Temp.Write("pics/b.jpg", PatternBytes(4000, 2));
  }

  // One whole run over the same two pictures. Called again it meets the album and the record of
  // the call before; a new title changes the pages' text but not the pictures. The progress
  // returned lists what was done to each file and the warnings given.
  TRecordingProgress Create(const std::string& title = "T", TAlbumRun run = {}) {
    TRecordingProgress progress;
    TStringList buffer;
    CreateAlbum({Album, title, "A", {A, B}, Program}, buffer, &progress, run);
    return progress;
  }

  std::string RecordText() const { return TTempFolder::Read(Album + "/" + std::string(RecordFileName)); }
  void WriteRecord(const std::string& text) const { Temp.Write("album/" + std::string(RecordFileName), text); }

  // What a fresh read of the record says of the file at the name.
  const TRecordedFile* Match(const TAlbumRecord& record, const std::string& name) const {
    // The entry is read without following a link, so a link put in a file's place is judged as a
    // link and not by its target. Null means either that nothing has the name or that the record
    // does not know the file as it is now.
    struct stat entry {};
    if (lstat((Album + "/" + name).c_str(), &entry) != 0) return nullptr;
    return record.Match(name, entry);
  }

  TTempFolder Temp;
  std::string Program, Album, A, B;
};

TEST_F(AlbumRecord, HoldsEveryFileTheAlbumWroteAndNoPathOutsideIt) {
  Create();
  const TFolderHandle folder(Album);
  const TAlbumRecord record(folder);
  ASSERT_EQ(record.State(), TRecordState::Trusted) << record.Problem();
  struct stat picture {};
  ASSERT_EQ(stat(A.c_str(), &picture), 0);
  const TRecordedFile* copy = Match(record, "a b.jpg");
  ASSERT_NE(copy, nullptr);
  // A copied picture is recorded with the stamp of the file it came from. A page has no such file,
  // so its source is unknown.
  EXPECT_EQ(copy->Source, TFileStamp::Of(picture));
  for (const char* name : {"left.bmp", "right.bmp", "b.jpg", "page0.html", "page1.html"})
    EXPECT_NE(Match(record, name), nullptr) << name;
  EXPECT_FALSE(Match(record, "page0.html")->Source.Known());
  // The record holds names within the album folder and no path leading to it or to the pictures.
  EXPECT_EQ(RecordText().find(Temp.Path()), std::string::npos);
  EXPECT_NE(RecordText().find(" a%20b.jpg\n"), std::string::npos);
}

// A file changed in any way after the run is no longer the album's.
TEST_F(AlbumRecord, AFileChangedSinceIsNotMatched) {
  Create();
  // File times advance in steps, so a change made at once could carry the very time that was
  // recorded. Waiting makes sure the two changes below get later ones.
  ASSERT_TRUE(WaitForTheClockToPass(Album + "/page1.html"));
  const std::string page = TTempFolder::Read(Album + "/page0.html");
  Temp.Write("album/page0.html", page);  // the same bytes, written anew
  // Leaves the bytes and the modification time alone but changes the mode and the status change
  // time, which is enough to end the match.
  chmod((Album + "/page1.html").c_str(), 0600);
  const TFolderHandle folder(Album);
  const TAlbumRecord record(folder);
  EXPECT_EQ(Match(record, "page0.html"), nullptr);
  EXPECT_EQ(Match(record, "page1.html"), nullptr);
  EXPECT_NE(Match(record, "b.jpg"), nullptr);
}

TEST_F(AlbumRecord, WhatIsTrusted) {
  Create();
  const std::string written = RecordText();
  // The first line is cut off with its newline, so a case can replace it, or put a bad line right
  // behind it, and keep the rest.
  const std::string header = written.substr(0, written.find('\n') + 1);
  const std::string lines = written.substr(header.size());
  // A last line without its end is dropped and the record still counts, while a whole line with
  // too few fields spoils it; that line is number 2, as the header is 1. The Problem text is
  // filled for the Untrusted cases and empty for the others. A record written for another folder
  // is not Trusted, yet its files still match.
  const struct {
    const char* What;
    std::function<void()> Change;
    TRecordState State;
    std::string Problem;
    bool PagesMatch;
  } cases[] = {
      {"as written", [] {}, TRecordState::Trusted, "", true},
      {"a last line cut short", [&] { WriteRecord(written + "named 1 2 3"); }, TRecordState::Trusted, "", true},
      {"a part in the room left for lines", [&] { WriteRecord(written + "named 1 2 3\n\n\n\n"); },
       TRecordState::Trusted, "", true},
      {"a damaged line", [&] { WriteRecord(header + "named 1 2\n" + lines); }, TRecordState::Untrusted,
       "it is damaged at line 2", false},
      {"a later version", [&] { WriteRecord("velumbra-record 3 1 1\n" + lines); }, TRecordState::Untrusted,
       "it is not a record this version of the program wrote", false},
      {"a link to the record",
       [&] {
         fs::rename(Album + "/.velumbra-record", Temp / "kept");
         fs::create_symlink(Temp / "kept", Album + "/.velumbra-record");
       },
       TRecordState::Untrusted, "it is not a regular file", false},
      {"written for another folder", [&] { WriteRecord("velumbra-record 2 1 2\n" + lines); }, TRecordState::Elsewhere,
       "", true},
      {"no record", [&] { fs::remove(Album + "/.velumbra-record"); }, TRecordState::Absent, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Clears what the case before left. After the case with the link this removes the link itself
    // and not the file it leads to, so the record is a regular file again.
    fs::remove(Album + "/.velumbra-record");
    WriteRecord(written);
    c.Change();
    const TFolderHandle folder(Album);
    const TAlbumRecord record(folder);
    EXPECT_EQ(record.State(), c.State);
    EXPECT_EQ(record.Problem(), c.Problem);
    EXPECT_EQ(Match(record, "page0.html") != nullptr, c.PagesMatch);
    // A look at what it knows of pictures trusts it as much, and matches no file.
    const TAlbumRecord pictures(folder, true);
    EXPECT_EQ(pictures.State(), c.State);
    EXPECT_EQ(pictures.Problem(), c.Problem);
    EXPECT_EQ(Match(pictures, "page0.html"), nullptr);
  }
}

// Files made on workers announce their pending lines ahead of the named
// ones, in any order: what decides for each name is still its latest line.
TEST_F(AlbumRecord, ANamedLineDecidesHoweverFarAfterItsPendingOne) {
  Create();
  const std::string written = RecordText();
  const std::size_t headerEnd = written.find('\n') + 1;
  std::vector<std::string> pending;
  std::string named;
  // Takes the text apart line by line, each with its newline, so that the pieces can be joined
  // again in another order. The text has to end with a newline, as the step to the next line
  // starts from the one just found.
  for (std::size_t at = headerEnd, end; at < written.size(); at = end + 1) {
    end = written.find('\n', at);
    const std::string line = written.substr(at, end - at + 1);
    if (line.starts_with("pending "))
      pending.push_back(line);
    else
      named += line;
  }
  // With a single pending line the reversed order would be the same as the first and show nothing.
  ASSERT_GT(pending.size(), 2u);
  auto joined = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
  };
  const std::string page0 = TTempFolder::Read(Album + "/page0.html");
  // In the first two cases every pending line stands before every named one, and all files match
  // as they did after the run. In the third a line that page1.html is gone follows its named line
  // and overrules it, although the file still lies there unchanged.
  const struct {
    const char* What;
    std::string Lines;
    bool Page1Matches;
  } cases[] = {
      {"every pending line first", joined(pending) + named, true},
      {"pending lines in reverse", joined({pending.rbegin(), pending.rend()}) + named, true},
      {"a page gone after it was named", joined(pending) + named + "gone page1.html\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    WriteRecord(written.substr(0, headerEnd) + c.Lines);
    const TFolderHandle folder(Album);
    const TAlbumRecord record(folder);
    ASSERT_EQ(record.State(), TRecordState::Trusted) << record.Problem();
    for (const char* name : {"left.bmp", "right.bmp", "a b.jpg", "b.jpg", "page0.html"})
      EXPECT_NE(Match(record, name), nullptr) << name;
    EXPECT_EQ(Match(record, "page1.html") != nullptr, c.Page1Matches);
    const TRecordedFile* page = Match(record, "page0.html");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(record.DigestOf(*page), nullptr);
    // The digest in the record is that of the page's bytes, so a match must lead to the right line
    // and not just to some line.
    EXPECT_EQ(*record.DigestOf(*page), TDigest::Of(page0));
  }
}

// Whatever the names, the record keeps their order and each name's latest
// line: pages' names among names that begin like them, a page gone, a page
// named again.
TEST_F(AlbumRecord, EveryNameKeepsItsLatestLineInTheOrderOfTheNames) {
  // These lie close to one another on purpose: page00.html has a leading zero, page1.htm and
  // page1.html.jpg differ from a page in their ending, and 4294967295 is the largest number 32
  // bits hold, with 4294967296 just beyond it. The first name is the one taken out again below.
  const std::vector<std::string> names = {
      "page9.html", "page10.html", "page1.html", "page0.html",     "page00.html",         "page1.htm",
      "page",       "pag",         "paged.jpg",  "page1.html.jpg", "page4294967295.html", "page4294967296.html",
      "a.jpg",      "zz.jpg",      "page2.html"};
  // Makes up the entry of a regular file of the running user. Inode, size and times all depend on
  // i, so a match tells which line it came from. No such files exist; Match judges by the entry it
  // is given.
  const auto written = [](std::size_t i) {
    struct stat entry {};
    entry.st_mode = S_IFREG | 0644;
    entry.st_uid = RunningUser();
    entry.st_dev = 7;
    entry.st_ino = 100 + i;
    entry.st_size = static_cast<off_t>(10 + i);
    entry.st_mtim = {1700000000, static_cast<long>(i)};
    entry.st_ctim = {1700000001, static_cast<long>(i)};
    return entry;
  };
  // The header is made from the real folder, or the record would count as written for another one.
  struct stat folderEntry {};
  ASSERT_EQ(stat(Album.c_str(), &folderEntry), 0);
  std::string text = TAlbumRecord::Header(folderEntry);
  for (std::size_t i = 0; i < names.size(); ++i)
    TAlbumRecord::AppendNamedLine(text, names[i], written(i), {}, MadeAsPage, nullptr);
  // The later lines each change one name: page9.html is gone, page10.html is named again with
  // entry 99, and page2.html gets a pending line with entry 98.
  TAlbumRecord::AppendGoneLine(text, "page9.html");
  TAlbumRecord::AppendNamedLine(text, "page10.html", written(99), {}, MadeAsPage, nullptr);
  TAlbumRecord::AppendPendingLine(text, "page2.html", written(98), {}, MadeAsPage, nullptr);
  WriteRecord(text);

  const TFolderHandle folder(Album);
  const TAlbumRecord record(folder);
  ASSERT_EQ(record.State(), TRecordState::Trusted) << record.Problem();
  std::vector<std::string> visited;
  record.ForEachName([&](std::string_view name) { visited.emplace_back(name); });
  // Leaves out page9.html, the first name, and sorts the rest by their bytes, so page10.html comes
  // before page2.html. A name with two lines is visited once.
  std::vector<std::string> expected(names.begin() + 1, names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(visited, expected);
  // Each name must match the entry of its first line except page9.html, which is gone, and
  // page10.html, whose second line replaced the first. For page2.html the named entry 14 still
  // matches beside the pending 98: a pending line adds to the named one and does not replace it.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool latest = names[i] != "page9.html" && names[i] != "page10.html";
    EXPECT_EQ(record.Match(names[i], written(i)) != nullptr, latest) << names[i];
  }
  EXPECT_NE(record.Match("page10.html", written(99)), nullptr);
  EXPECT_NE(record.Match("page2.html", written(98)), nullptr) << "a pending line after the named one";
  EXPECT_EQ(record.Match("page9.html", written(0)), nullptr);
  EXPECT_EQ(record.Match("page09.html", written(0)), nullptr);
}

// The record's text stays as the run wrote it, so its owner alone makes the difference.
TEST_F(AlbumRecord, AnotherUsersRecordIsNotTrusted) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the record to another user";
  Create();
  ASSERT_EQ(chown((Album + "/.velumbra-record").c_str(), 65534, 65534), 0);
  const TFolderHandle folder(Album);
  const TAlbumRecord record(folder);
  EXPECT_EQ(record.State(), TRecordState::Untrusted);
  EXPECT_EQ(record.Problem(), "it belongs to another user");
  EXPECT_THROW(Create(), EFCreateError) << "its name cannot be taken from another user";
}

// An album whose record went missing or was damaged is the user's: no page's
// word makes it the album's. A page with the very text the run writes is
// used as it is, and recorded; any other stops the run, saying the record is
// missing. On the user's word (Adopt) the album is taken from its pages once,
// and that run writes the record.
TEST_F(AlbumRecord, AnAlbumWithoutARecordIsTheUsersUntilAdopted) {
  // The first round takes the record away, the second puts an unreadable one in its place. Both
  // must end the same way, but for the warning.
  for (const char* record : {"", "damaged\n"}) {
    SCOPED_TRACE(record);
    // Starts the round with a new album, so nothing adopted in the round before counts here.
    fs::remove_all(Album);
    fs::create_directory(Album);
    Create();
    const auto lose = [&] {
      fs::remove(Album + "/.velumbra-record");
      if (*record != '\0') WriteRecord(record);
    };
    lose();

    // With the same title every file already has the bytes the run would write, so nothing is
    // replaced and the run can record all six as its own.
    const auto same = Create();
    EXPECT_EQ(same.Files,
              (std::vector<std::string>{"identical left.bmp", "identical right.bmp", "identical a b.jpg",
                                        "identical b.jpg", "identical page0.html", "identical page1.html"}));
    // Replacing a page without Adopt is possible just because the run before recorded it.
    EXPECT_EQ(Create("Retitled").Files.back(), "replace page1.html") << "the unchanged pages were recorded";

    lose();
    // The pages now carry the title Retitled, so their text differs from what this run would
    // write. With the record lost again they count as the user's, and the first of them stops the
    // run.
    try {
      Create("New title");
      ADD_FAILURE() << "a page of the user's was replaced";
    } catch (const EFCreateError& e) {
      EXPECT_NE(e.Message().find("page0.html\". The album record is missing"), std::string::npos) << e.Message();
    }
    TAlbumRun adopt;
    adopt.Adopt = true;
    const auto fromPages = Create("New title", adopt);
    // Without a record to vouch for them the arrows are written again, while the pictures are
    // kept.
    EXPECT_EQ(fromPages.Files, (std::vector<std::string>{"replace left.bmp", "replace right.bmp", "keep a b.jpg",
                                                         "keep b.jpg", "replace page0.html", "replace page1.html"}));
    // A damaged record is worth a warning; a missing one is not.
    EXPECT_EQ(fromPages.Warnings.size(), *record != '\0' ? 1u : 0u);
    // The picture was recognised under its own name. Had it been taken for the user's, the copy
    // would have been numbered.
    EXPECT_FALSE(TTempFolder::Exists(Album + "/a b (2).jpg"));

    // No Adopt this time: the run before wrote a record, so the arrows are now kept as well and
    // there is nothing to warn of.
    const auto fromRecord = Create("Newer title");
    EXPECT_EQ(fromRecord.Files, (std::vector<std::string>{"keep left.bmp", "keep right.bmp", "keep a b.jpg",
                                                          "keep b.jpg", "replace page0.html", "replace page1.html"}));
    EXPECT_TRUE(fromRecord.Warnings.empty());
  }
}

}  // namespace
