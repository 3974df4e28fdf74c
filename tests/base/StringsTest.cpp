/*
 * Tests the code TStrings shares among its lists, through a subclass that supplies the storage and
 * logs the calls reaching it. Some tests compare that log, others the resulting lines, text or
 * file bytes. Most of them fill Lines directly, which leaves no trace in Calls. The file tests
 * share a fixture with a temporary folder and three lines to save.
 */
#include "base/Strings.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/Exceptions.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

namespace {

// A list that keeps its lines itself and records which virtual operations the
// shared code of TStrings calls, as a memo showing the lines would see them.
class TRecordingStrings : public TStrings {
public:
  int Count() const override { return static_cast<int>(Lines.size()); }
  // A negative index becomes a huge unsigned number, so at() throws for it as for one past the
  // end.
  std::string Get(int index) const override { return Lines.at(static_cast<std::size_t>(index)); }
  void Insert(int index, const std::string& line) override {
    Calls.push_back("Insert " + std::to_string(index));
    // Nothing checks the index here: it must lie between 0 and the number of lines.
    Lines.insert(Lines.begin() + index, line);
  }
  void Delete(int index) override {
    Calls.push_back("Delete " + std::to_string(index));
    Lines.erase(Lines.begin() + index);
  }
  std::vector<std::string> Lines;
  std::vector<std::string> Calls;

protected:
  void SetUpdateState(bool updating) override { Calls.push_back(updating ? "Updating" : "Updated"); }
};

TEST(Strings, SharedOperationsGoThroughTheVirtualOnes) {
  TRecordingStrings lines;
  EXPECT_EQ(lines.Add("a"), 0);
  EXPECT_EQ(lines.Add("b"), 1);
  lines.Put(0, "c");
  lines.Clear();
  // The two Adds insert at 0 and 1, Put deletes and inserts at 0, and Clear deletes from the end,
  // so the lines still to go keep their indexes.
  EXPECT_EQ(lines.Calls,
            (std::vector<std::string>{"Insert 0", "Insert 1", "Delete 0", "Insert 0", "Delete 1", "Delete 0"}));
  EXPECT_TRUE(lines.Lines.empty());
}

// CR LF counts as one break, and a break at the end closes the last line instead of starting
// another: "\r\n" is one empty line, while an empty text has none.
TEST(Strings, SetTextSplitsAtEveryLineBreakInsideOneUpdate) {
  const struct {
    const char* What;
    const char* Text;
    std::vector<std::string> Lines;
  } cases[] = {
      {"CR LF, the last one ending the last line", "a\r\nb\r\n", {"a", "b"}},
      {"LF, no break at the end", "a\nb", {"a", "b"}},
      {"CR and LF alone, an empty line between", "a\rb\n\nc", {"a", "b", "", "c"}},
      {"one empty line", "\r\n", {""}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TRecordingStrings lines;
    lines.Lines = {"old"};
    lines.SetText(c.Text);
    EXPECT_EQ(lines.Lines, c.Lines) << c.Text;
    // The old line is removed and the new ones are added between these two calls, even when the
    // text is empty.
    EXPECT_EQ(lines.Calls.front(), "Updating");
    EXPECT_EQ(lines.Calls.back(), "Updated");
  }
}

TEST(Strings, TextEndsEveryLineWithCrLf) {
  TRecordingStrings lines;
  EXPECT_EQ(lines.Text(), "");
  lines.Lines = {"<HTML>", "", "x"};
  EXPECT_EQ(lines.Text(), "<HTML>\r\n\r\nx\r\n");
  EXPECT_EQ(lines[2], "x");
}

TEST(Strings, AssignAndAddStringsCopyInOrder) {
  TRecordingStrings source, target;
  source.Lines = {"1", "2"};
  target.Lines = {"x"};
  target.AddStrings(source);
  EXPECT_EQ(target.Lines, (std::vector<std::string>{"x", "1", "2"}));
  // Unlike AddStrings, Assign drops the three lines the target holds by now.
  target.Assign(source);
  EXPECT_EQ(target.Lines, source.Lines);
}

class StringsFile : public ::testing::Test {
protected:
  TTempFolder Temp;
  TRecordingStrings Lines;
  // The empty last line makes the saved text end in two line breaks, so losing it would show.
  void SetUp() override { Lines.Lines = {"<HTML>", "caf\xc3\xa9", ""}; }
};

TEST_F(StringsFile, SaveToFileWritesCrLfWithoutBom) {
  const std::string path = Temp / "page0.html";
  Lines.SaveToFile(path);
  EXPECT_EQ(TTempFolder::Read(path), "<HTML>\r\ncaf\xc3\xa9\r\n\r\n");
}

TEST_F(StringsFile, SaveToFileEmptiesALongerFile) {
  // The saved text has only 17 bytes (8, 7 and 2 with the line breaks), so old bytes left behind
  // it would show.
  const std::string path = Temp.Write("page0.html", std::string(5000, 'x'));
  Lines.SaveToFile(path);
  EXPECT_EQ(TTempFolder::Read(path), Lines.Text());
}

TEST_F(StringsFile, SaveToFileNamesTheExpandedPathAndTheSystemError) {
  // The relative paths below expand from here, which lets the expected messages be built from
  // Temp.
  TCurrentDirectory inside(Temp.Path());
  Temp.Write("locked.html", "keep");
  chmod((Temp / "locked.html").c_str(), 0444);
  const struct {
    const char* What;
    const char* Path;
    std::string Message;
  } cases[] = {
      {"a missing folder", "missing/page0.html",
       "Cannot create file \"" + Temp / "missing/page0.html" + "\". No such file or directory"},
      {"a read-only file", "./locked.html", "Cannot create file \"" + Temp / "locked.html" + "\". Permission denied"},
      {"a folder", ".", "Cannot create file \"" + Temp.Path() + "\". Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      Lines.SaveToFile(c.Path);
      ADD_FAILURE() << "no error for " << c.Path;
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
  EXPECT_EQ(TTempFolder::Read(Temp / "locked.html"), "keep");
}

// A text cut short leaves no half file: a new file is gone again and an
// earlier one keeps its bytes.
TEST_F(StringsFile, SaveToFileReportsATextNotWrittenWhole) {
  const std::string fresh = Temp / "page0.html";
  const std::string earlier = Temp.Write("page1.html", "earlier page");
  for (const std::string& path : {fresh, earlier}) {
    SCOPED_TRACE(path);
    // The 17 bytes of text exceed this limit, so the write breaks off. The limit is made anew for
    // each path.
    TFileSizeLimit limit(5);
    try {
      Lines.SaveToFile(path);
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
      EXPECT_EQ(e.Message(), "Stream write error");
    }
  }
  EXPECT_FALSE(TTempFolder::Exists(fresh));
  EXPECT_EQ(TTempFolder::Read(earlier), "earlier page");
  // The one entry left is page1.html; the count would be 2 with a temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Temp.Path()), {}), 1) << "a temporary file stayed";
}

TEST_F(StringsFile, LoadFromFileReadsWhatWasSaved) {
  const std::string path = Temp / "list.txt";
  Lines.SaveToFile(path);
  TRecordingStrings loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(loaded.Lines, Lines.Lines);
  try {
    loaded.LoadFromFile(Temp / "missing.txt");
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + Temp / "missing.txt" + "\". No such file or directory");
  }
  // A failed open must come before the old lines are cleared, so the list still holds what it
  // loaded first.
  EXPECT_EQ(loaded.Lines, Lines.Lines);
}

}  // namespace
