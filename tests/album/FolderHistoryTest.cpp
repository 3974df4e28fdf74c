// What people do to an album folder between two runs: a backup with hard
// links, a copy, an archive, a move. None of them touches a byte, so the
// album still knows its files by their content and the next run goes on as
// over the folder it wrote; a backup keeps the bytes it saved. A file whose
// content changed stays the user's, whatever its times say.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "album/AlbumAssembly.h"
#include "album/PageFormat.h"
#include "base/Exceptions.h"
#include "base/StringList.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

ino_t InodeOf(const fs::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void Sh(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Sets a file's bytes and puts its modification time back as it was.
void EditKeepingTime(const std::string& path, const std::string& bytes) {
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  fs::remove(path);
  WriteFile(path, bytes);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class FolderHistory : public ::testing::Test {
protected:
  void SetUp() override {
    Program = TProgramFolder(Temp).Path();
    Album = Temp.MakeFolder("album");
    Other = Temp / "other";
    Temp.MakeFolder("pics");
    for (int i = 0; i < 3; ++i)
      Pictures.push_back(Temp.Write("pics/p" + std::to_string(i) + ".jpg",
                                    MakeJpeg(Quadrants(64 + 8 * i, 48, Red, Green, Blue, Yellow))));
  }

  // The album with an index; "" or the message of the failure.
  std::string Create(const std::string& folder, const std::string& title) {
    TStringList buffer;
    TAlbumRun run;
    run.Web.Index = true;
    run.Web.ThumbnailSize = 32;
    try {
      CreateAlbum({folder, title, "Ann", Pictures, Program}, buffer, nullptr, run);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  // The album anew with the old title, and no other folder.
  void FreshAlbum() {
    fs::remove_all(Album);
    fs::remove_all(Other);
    fs::create_directory(Album);
    ASSERT_EQ(Create(Album, "Old title"), "");
  }

  std::map<std::string, ino_t> Inodes(const std::string& folder) const {
    std::map<std::string, ino_t> inodes;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      inodes[fs::relative(entry.path(), folder).string()] = InodeOf(entry.path());
    return inodes;
  }

  // Each entry's inode and modification time.
  std::map<std::string, std::pair<ino_t, long long>> Stamps(const std::string& folder) const {
    std::map<std::string, std::pair<ino_t, long long>> stamps;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      struct stat info {};
      lstat(entry.path().c_str(), &info);
      stamps[fs::relative(entry.path(), folder).string()] = {
          info.st_ino, static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    }
    return stamps;
  }

  static bool HasTitle(const std::string& folder, const std::string& name, const std::string& title) {
    return TTempFolder::Read(folder + "/" + name).find(title) != std::string::npos;
  }

  TTempFolder Temp;
  std::string Program, Album, Other;
  std::vector<std::string> Pictures;
};

// Each history, then a run with a new title in the folder it names: the
// pages and the index are written anew, the copies, arrows and thumbnails
// kept, and a backup still holds the old pages.
TEST_F(FolderHistory, BackupsCopiesAndMovesKeepTheAlbumReRunnable) {
  const struct {
    const char* What;
    const char* Command;  // %A the album, %B the other folder
    bool RunInOther;      // the run goes into the other folder
    bool OtherIsBackup;   // the album's run must leave the other folder's pages as they were
  } cases[] = {
      {"a hard-link backup, the album run again", "cp -al %A %B", false, true},
      {"a hard-link backup, the backup run again", "cp -al %A %B", true, false},
      {"cp -a", "cp -a %A %B", true, false},
      {"rsync -a", "rsync -a %A/ %B/", true, false},
      {"tar", "mkdir %B && tar -C %A -cf - . | tar -C %B -xpf -", true, false},
      {"a move", "mv %A %B", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_NO_FATAL_FAILURE(FreshAlbum());
    std::string command = c.Command;
    for (std::size_t at; (at = command.find("%A")) != std::string::npos;) command.replace(at, 2, Quoted(Album));
    for (std::size_t at; (at = command.find("%B")) != std::string::npos;) command.replace(at, 2, Quoted(Other));
    Sh(command);
    const std::string& target = c.RunInOther ? Other : Album;
    const auto before = Inodes(target);

    ASSERT_EQ(Create(target, "New title"), "");

    const auto after = Inodes(target);
    for (const char* name : {"page0.html", "page2.html", "index.html"}) {
      EXPECT_TRUE(HasTitle(target, name, "New title")) << name;
      EXPECT_NE(after.at(name), before.at(name)) << name << " is a new file";
    }
    for (const char* kept : {"p0.jpg", "p2.jpg", "left.bmp", "thumbs", "thumbs/p1.jpg.jpg"})
      EXPECT_EQ(after.at(kept), before.at(kept)) << kept << " is kept";
    EXPECT_EQ(after.size(), before.size()) << "nothing is numbered aside";
    if (c.OtherIsBackup) {
      for (const char* name : {"page0.html", "index.html"}) EXPECT_TRUE(HasTitle(Other, name, "Old title")) << name;
    }
  }
}

// A run that changes nothing writes nothing: no file of the folder, the
// record included, gets a new inode or time. A new title rewrites the pages,
// the index and the record only.
TEST_F(FolderHistory, AnUnchangedRunWritesNothing) {
  ASSERT_EQ(Create(Album, "Title"), "");
  const auto first = Stamps(Album);

  ASSERT_EQ(Create(Album, "Title"), "");
  EXPECT_EQ(Stamps(Album), first);

  ASSERT_EQ(Create(Album, "New title"), "");
  const auto retitled = Stamps(Album);
  for (const auto& [name, stamp] : first) {
    const bool rewritten = name.starts_with("page") || name == "index.html" || name == ".velumbra-record";
    EXPECT_EQ(retitled.at(name) != stamp, rewritten) << name;
  }
}

// Without a record, a page's word is no proof: a page copied in from another
// album beside the user's own photo stops the run, and the photo stays.
TEST_F(FolderHistory, APageCopiedInBesideTheUsersPhotoProvesNothing) {
  WriteFile(Album + "/mine.jpg", "my own photo");
  TStringList page;
  AddPageLines(page, {0, 1, "Theirs", "Bob", "mine.jpg"});
  WriteFile(Album + "/page0.html", page.Text());
  const std::string other = Temp.Write("pics/mine.jpg", "another mine");
  TStringList buffer;
  try {
    CreateAlbum({Album, "Mine", "Ann", {other}, Program}, buffer);
    ADD_FAILURE() << "the run went on";
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find("page0.html\". The album record is missing"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(TTempFolder::Read(Album + "/mine.jpg"), "my own photo");
  EXPECT_EQ(TTempFolder::Read(Album + "/page0.html"), page.Text());
}

// A changed file in a copied album stays the user's, even with its old time
// put back: a page or a thumbnail stops the run, a copy takes its picture
// aside. Only a copy edited to its very size and time is taken for the
// album's, as rsync would take it.
TEST_F(FolderHistory, WhatTheUserEditedStaysTheUsers) {
  const struct {
    const char* What;
    std::function<void(const std::string& copy)> Edit;
    const char* Error;  // what the message says, or "" when the run goes on
    const char* Aside;  // a name the picture takes instead, or ""
  } cases[] = {
      {"a page edited to the same size",
       [](const std::string& copy) {
         std::string page = TTempFolder::Read(copy + "/page1.html");
         page[page.find("Old")] = 'B';
         EditKeepingTime(copy + "/page1.html", page);
       },
       "page1.html\". It was not written by this album, or it was changed since", ""},
      {"a thumbnail edited",
       [](const std::string& copy) {
         EditKeepingTime(copy + "/thumbs/p0.jpg.jpg", MakeJpeg(Quadrants(32, 24, Blue, Blue, Blue, Blue)));
       },
       "p0.jpg.jpg\". It was not written by this album, or it was changed since", ""},
      {"a copy edited with a new time", [](const std::string& copy) { WriteFile(copy + "/p1.jpg", "mine"); }, "",
       "p1 (2).jpg"},
      // What rsync takes for unchanged too: the manual page says so.
      {"a copy edited to its size with its time put back",
       [](const std::string& copy) {
         std::string bytes = TTempFolder::Read(copy + "/p2.jpg");
         bytes.back() ^= 1;
         EditKeepingTime(copy + "/p2.jpg", bytes);
       },
       "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_NO_FATAL_FAILURE(FreshAlbum());
    Sh("cp -a " + Quoted(Album) + " " + Quoted(Other));
    c.Edit(Other);
    const auto before = Inodes(Other);

    const std::string error = Create(Other, "New title");

    if (*c.Error != '\0') {
      EXPECT_NE(error.find(c.Error), std::string::npos) << error;
      EXPECT_EQ(Inodes(Other), before) << "the run stops before its first write";
    } else {
      EXPECT_EQ(error, "");
    }
    if (*c.Aside != '\0') {
      EXPECT_EQ(TTempFolder::Read(Other + "/p1.jpg"), "mine");
      EXPECT_EQ(TTempFolder::Read(Other + "/" + c.Aside), TTempFolder::Read(Pictures[1]));
    } else {
      EXPECT_EQ(Inodes(Other).size(), before.size()) << "nothing numbered aside";
      EXPECT_EQ(Inodes(Other).at("p2.jpg"), before.at("p2.jpg")) << "kept as the album's copy";
    }
  }
}

}  // namespace

// An upload that leaves out hidden files loses the record: the index and the
// thumbnails stay the user's until the user's word (Adopt) takes the folder's
// pages, index and the thumbnails the index shows as the album's, classic or
// modern. That run writes the record; anything else in the thumbnail folder
// stays, and the next run goes by the record alone.
TEST_F(FolderHistory, AnIndexAlbumWhoseRecordWentMissingIsAdoptedWithItsThumbnails) {
  for (const TAlbumTheme theme : {TAlbumTheme::Classic, TAlbumTheme::Modern}) {
    SCOPED_TRACE(theme == TAlbumTheme::Modern ? "modern" : "classic");
    fs::remove_all(Album);
    fs::create_directory(Album);
    TAlbumRun run;
    run.Web.Index = true;
    run.Web.ThumbnailSize = 32;
    run.Web.Theme = theme;
    const auto create = [&](const std::string& title, bool adopt) -> std::string {
      TStringList buffer;
      TAlbumRun thisRun = run;
      thisRun.Adopt = adopt;
      try {
        CreateAlbum({Album, title, "Ann", Pictures, Program}, buffer, nullptr, thisRun);
      } catch (const Exception& e) {
        return e.Message();
      }
      return "";
    };
    ASSERT_EQ(create("Old title", false), "");
    fs::remove(Album + "/.velumbra-record");
    WriteFile(Album + "/thumbs/mine.txt", "my notes");

    EXPECT_NE(create("New title", false).find("The album record is missing"), std::string::npos);
    ASSERT_EQ(create("New title", true), "");
    EXPECT_TRUE(HasTitle(Album, "index.html", "New title"));
    EXPECT_TRUE(HasTitle(Album, "page1.html", "New title"));
    EXPECT_EQ(TTempFolder::Read(Album + "/thumbs/mine.txt"), "my notes");

    const auto adopted = Stamps(Album);
    ASSERT_EQ(create("New title", false), "");
    EXPECT_EQ(Stamps(Album), adopted) << "the record knows every file";
  }
}
