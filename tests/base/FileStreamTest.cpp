/*
 * Exercises TFileStream on files in a temporary folder: creating, reading back, opening twice and
 * failing to open. A stream holds its file from construction to destruction, so the scopes in
 * these tests decide which openers meet. Errors are checked by type and, where a path is involved,
 * by the whole message.
 */
#include "base/FileStream.h"

#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(FileStream, CreateWritesAndOpenReads) {
  TTempFolder temp;
  // The old text is longer than the new one, so the size of 3 below proves that creating empties
  // the file.
  const std::string path = temp.Write("f", "older and longer");
  {
    // The inner block closes the writer before the reader opens; otherwise the file would still be
    // busy.
    TFileStream out(path, TFileMode::fmCreate);
    out.WriteBuffer("abc", 3);
  }
  TFileStream in(path, TFileMode::fmOpenRead);
  EXPECT_EQ(in.Size(), 3);
  // The fourth byte stays zero and ends the string for the comparison.
  char bytes[4] = {};
  in.ReadBuffer(bytes, 3);
  EXPECT_STREQ(bytes, "abc");
  EXPECT_THROW(in.ReadBuffer(bytes, 1), EReadError);
}

// A file being written is neither read nor created over by another opener;
// a file being read cannot be created over, but can be read again.
TEST(FileStream, SharingRules) {
  TTempFolder temp;
  const std::string path = temp.Write("f", "keep");
  const std::string busy = "\"" + path + "\". Device or resource busy";
  {
    TFileStream reader(path, TFileMode::fmOpenRead);
    EXPECT_NO_THROW(TFileStream(path, TFileMode::fmOpenRead));
    try {
      TFileStream(path, TFileMode::fmCreate);
      ADD_FAILURE();
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Cannot create file " + busy);
    }
  }
  EXPECT_EQ(TTempFolder::Read(path), "keep");
  TFileStream writer(path, TFileMode::fmCreate);
  try {
    TFileStream(path, TFileMode::fmOpenRead);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + busy);
  }
}

TEST(FileStream, OpenErrorsNameTheExpandedPath) {
  TTempFolder temp;
  TCurrentDirectory inside(temp.Path());
  temp.MakeFolder("folder");
  const struct {
    const char* What;
    const char* Path;
    std::string Message;
  } cases[] = {
      {"a missing file", "missing", "Cannot open file \"" + temp / "missing" + "\". No such file or directory"},
      {"a folder", "folder/", "Cannot open file \"" + temp / "folder/" + "\". Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      TFileStream(c.Path, TFileMode::fmOpenRead);
      ADD_FAILURE() << c.Path;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(FileStream, CreatesANewFileEvenUnderARestrictiveUmask) {
  TTempFolder temp;
  // This mask strips all permission bits from a new file. It belongs to the whole process, so it
  // is put back before anything else runs.
  const mode_t previous = umask(0777);
  EXPECT_NO_THROW(TFileStream(temp / "new", TFileMode::fmCreate).WriteBuffer("x", 1));
  umask(previous);
  EXPECT_EQ(TTempFolder::Read(temp / "new"), "x");
}

}  // namespace
