#include "album/FileCopier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "base/Exceptions.h"
#include "base/FileAttributes.h"
#include "base/FileStream.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

namespace {

// Counts the entries of /proc/self/fd, which Linux keeps for the calling process. The iterator
// holds a descriptor of its own while it runs, so the number is one too high; that cancels out as
// long as two results of this function are compared with each other.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Runs the call, expects it to raise exactly E with the message, and checks
// that it closed every file it opened.
template <typename E>
void ExpectFailure(const std::function<void()>& call, const std::string& message) {
  // Files the caller already holds open, such as the reader in DestinationThatCannotBeCreated, are
  // in this count and in the later one, so they do not disturb the comparison.
  const int before = OpenDescriptors();
  try {
    call();
    // ADD_FAILURE records the failure without leaving the function, so the descriptor check below
    // still runs.
    ADD_FAILURE() << "no error, expected: " << message;
  } catch (const E& e) {
    // The handler for E has to stand before the one for the base class, which would otherwise take
    // the expected error too.
    EXPECT_EQ(e.Message(), message);
  } catch (const Exception& e) {
    ADD_FAILURE() << "wrong error: " << e.Message();
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

class FileCopier : public ::testing::Test {
protected:
  void SetUp() override {
    Temp.MakeFolder("src");
    Temp.MakeFolder("out");
    Source = Temp.Write("src/photo.jpg", Bytes);
  }

  // Temp must be declared before Inside, whose initialiser calls Temp.Path(). Destruction runs the
  // other way round, so Inside is gone before Temp is.
  TTempFolder Temp;
  TCurrentDirectory Inside{Temp.Path()};
  // Initialised before SetUp runs, which writes it to the source. The length has to stay above the
  // 10000 bytes that the size limit tests allow, or their copies would not be cut short.
  const std::string Bytes = PatternBytes(20000);
  std::string Source;
};

// Maps each form of destination to the file that must appear. A folder takes the source's own
// name, anything else is the new file's name. In "out//sub/../" no folder sub exists, so the steps
// have to be resolved in the text: the system would fail on the missing folder.
TEST_F(FileCopier, DestinationForms) {
  // 50000 bytes against the source's 20000: if the old file were overwritten without being cut,
  // 30000 x's would remain at the end and the comparison would fail.
  Temp.Write("out/existing.jpg", std::string(50000, 'x'));
  const struct {
    const char* What;
    const char* Destination;
    const char* Copy;
  } cases[] = {
      {"a folder", "out", "out/photo.jpg"},
      {"a folder with a separator", "out/", "out/photo.jpg"},
      {"a folder reached with steps", "out//sub/../", "out/photo.jpg"},
      {"a new file", "out/copy.jpg", "out/copy.jpg"},
      {"a longer file, replaced whole", "out/existing.jpg", "out/existing.jpg"},
      {"a file in the current folder", "here.jpg", "here.jpg"},
      {"the current folder", ".", "photo.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    CopyFileTo(Source, c.Destination);
    EXPECT_EQ(TTempFolder::Read(Temp / c.Copy), Bytes);
    // Several cases end at out/photo.jpg. Without the removal, a case that wrote nothing would
    // pass on the copy of the case before it.
    std::filesystem::remove(Temp / c.Copy);
  }
  EXPECT_EQ(TTempFolder::Read(Source), Bytes);
}

TEST_F(FileCopier, CopiesEveryByteThroughBothRoutes) {
  for (const auto route : {TCopyRoute::Kernel, TCopyRoute::Loop}) {
    // An empty file, a single byte, the sizes just below, at and just above 8192, and one of about
    // 3 MB that is no multiple of it, so that a lost or doubled last piece shows up.
    for (const std::size_t size : {0, 1, 8191, 8192, 8193, 3 * 1024 * 1024 + 7}) {
      SCOPED_TRACE(std::to_string(size) + (route == TCopyRoute::Kernel ? " kernel" : " loop"));
      const std::string bytes = PatternBytes(size, static_cast<unsigned>(size));
      const std::string source = Temp.Write("src/sized.bin", bytes);
      // The file in the way is 9000 bytes longer than the source, so leftovers show at each size;
      // for size 0 it must end up empty.
      Temp.Write("out/sized.bin", std::string(size + 9000, 'x'));
      CopyFileTo(source, "out", route);
      // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure, up to 3
      // MB each.
      EXPECT_TRUE(TTempFolder::Read(Temp / "out/sized.bin") == bytes);
    }
  }
}

// Files under /proc give a size of 0 yet deliver text when read, so a copy that trusted the size
// would come out empty. The text can change between two reads, hence the search for one field
// instead of a full comparison.
TEST_F(FileCopier, CopiesFilesThatReportNoSize) {
  CopyFileTo("/proc/self/status", "out/status.txt");
  EXPECT_NE(TTempFolder::Read(Temp / "out/status.txt").find("Name:"), std::string::npos);
}

// The source has to be opened before the destination is touched: out/new.jpg must not appear and
// out/kept.jpg must keep its text. The message repeats the source path as the caller wrote it,
// here a relative one.
TEST_F(FileCopier, MissingSourceCreatesNothing) {
  Temp.Write("out/kept.jpg", "kept");
  ExpectFailure<EFOpenError>([] { CopyFileTo("src/missing.jpg", "out/new.jpg"); }, "Cannot open file src/missing.jpg");
  ExpectFailure<EFOpenError>([] { CopyFileTo("src/missing.jpg", "out/kept.jpg"); }, "Cannot open file src/missing.jpg");
  ExpectFailure<EFOpenError>([] { CopyFileTo("src/", "out"); }, "Cannot open file src/");
  EXPECT_FALSE(TTempFolder::Exists(Temp / "out/new.jpg"));
  EXPECT_EQ(TTempFolder::Read(Temp / "out/kept.jpg"), "kept");
}

// Four destinations that must be refused with the full path in the message, although the caller
// gave a relative one. In the table / binds tighter than +, so the path is joined first and the
// text put in front of it.
TEST_F(FileCopier, DestinationThatCannotBeCreated) {
  const std::string readOnly = Temp.Write("out/readonly.jpg", "kept");
  // Replacing a file by renaming needs write permission on its folder, not on the file, so the
  // refusal of a read-only file is a rule of its own.
  chmod(readOnly.c_str(), 0444);
  const std::string inUse = Temp.Write("out/inuse.jpg", "kept");
  // Has to live until the loop is over, because the last case depends on the file being open for
  // reading.
  TFileStream reader(inUse, TFileMode::fmOpenRead);
  const struct {
    const char* What;
    const char* Destination;
    std::string Message;
  } cases[] = {
      {"a file in a missing folder", "nofolder/x.jpg", "Cannot create file " + Temp / "nofolder/x.jpg"},
      {"a missing folder", "nofolder/", "Cannot create file " + Temp / "nofolder/"},
      {"a read-only file", "out/readonly.jpg", "Cannot create file " + readOnly},
      {"a file open for reading", "out/inuse.jpg", "Cannot create file " + inUse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ExpectFailure<EFCreateError>([&] { CopyFileTo(Source, c.Destination); }, c.Message);
  }
  EXPECT_FALSE(TTempFolder::Exists(Temp / "nofolder"));
  EXPECT_EQ(TTempFolder::Read(readOnly), "kept");
  EXPECT_EQ(TTempFolder::Read(inUse), "kept");
}

// However the destination reaches the source, the copy is refused before the
// source loses a byte.
TEST_F(FileCopier, OwnSourceFailsAndKeepsItsBytes) {
  std::filesystem::create_hard_link(Source, Temp / "out/hard.jpg");
  std::filesystem::create_symlink(Source, Temp / "out/soft.jpg");
  std::filesystem::create_directory_symlink(Temp / "src", Temp / "srclink");
  // Formed is the path the message must show. Steps are resolved, so "./out/../src/photo.jpg"
  // appears as Source, but links are not: "srclink" becomes srclink/photo.jpg. Since a hard link
  // shares no part of its name with the source, comparing names cannot find these cases; the
  // file's identity has to decide.
  const struct {
    const char* What;
    const char* Destination;
    std::string Formed;
  } cases[] = {
      {"the source itself", "src/photo.jpg", Source},
      {"the source's folder", "src", Source},
      {"the source's folder with a separator", "src/", Source},
      {"the source reached with steps", "./out/../src/photo.jpg", Source},
      {"a hard link to the source", "out/hard.jpg", Temp / "out/hard.jpg"},
      {"a symbolic link to the source", "out/soft.jpg", Temp / "out/soft.jpg"},
      {"a link to the source's folder", "srclink", Temp / "srclink/photo.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ExpectFailure<EFCreateError>([&] { CopyFileTo(Source, c.Destination); }, "Cannot create file " + c.Formed);
    ExpectFailure<EFCreateError>([&] { CopyFileTo(Source, c.Destination, TCopyRoute::Loop); },
                                 "Cannot create file " + c.Formed);
    EXPECT_EQ(TTempFolder::Read(Source), Bytes);
  }
}

// A copy that fails half way is given up: a new name is gone again, and a file
// that stood at the name keeps its bytes.
TEST_F(FileCopier, FailedReadAndShortWriteRaise) {
  Temp.Write("out/earlier.jpg", "earlier bytes");
  for (const auto route : {TCopyRoute::Kernel, TCopyRoute::Loop}) {
    SCOPED_TRACE(route == TCopyRoute::Kernel ? "kernel" : "loop");
    // /proc/self/mem can be opened, but reading from its start fails because nothing is mapped at
    // address 0. That gives a read error after the copy has begun.
    ExpectFailure<EReadError>([&] { CopyFileTo("/proc/self/mem", "out/mem", route); }, "Stream read error");
    {
      // Half of the source's 20000 bytes fit, so the write fails after some data went out. The
      // block ends the limit before the checks below.
      TFileSizeLimit limit(10000);
      ExpectFailure<EWriteError>([&] { CopyFileTo(Source, "out/cut.jpg", route); }, "Stream write error");
      ExpectFailure<EWriteError>([&] { CopyFileTo(Source, "out/earlier.jpg", route); }, "Stream write error");
    }
    EXPECT_FALSE(TTempFolder::Exists(Temp / "out/mem"));
    EXPECT_FALSE(TTempFolder::Exists(Temp / "out/cut.jpg"));
    EXPECT_EQ(TTempFolder::Read(Temp / "out/earlier.jpg"), "earlier bytes");
    // out/earlier.jpg is the one entry that may remain, so a second one would be a leftover of a
    // failed copy.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Temp / "out"), {}), 1) << "a temporary file stayed";
  }
}

// Whatever stands at the destination is replaced as an entry, never written
// through: a link's target, a FIFO's reader and a hard link's other name keep
// what they had.
TEST_F(FileCopier, DestinationEntriesAreReplacedNotWrittenThrough) {
  const std::string outside = Temp.Write("outside.txt", "outside");
  std::filesystem::create_symlink(outside, Temp / "out/link.jpg");
  std::filesystem::create_symlink(Temp / "nowhere.txt", Temp / "out/dangling.jpg");
  ASSERT_EQ(mkfifo((Temp / "out/fifo.jpg").c_str(), 0644), 0);
  std::filesystem::create_hard_link(outside, Temp / "out/hard.jpg");
  for (const char* name : {"link.jpg", "dangling.jpg", "fifo.jpg", "hard.jpg"}) {
    SCOPED_TRACE(name);
    CopyFileTo(Source, std::string("out/") + name);
    // symlink_status does not follow links; with status, a link still in place and pointing to a
    // regular file would pass.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Temp / ("out/" + std::string(name)))));
    EXPECT_EQ(TTempFolder::Read(Temp / ("out/" + std::string(name))), Bytes);
  }
  // Both link.jpg and hard.jpg lead to this file, so writing through either of them would show
  // here. Writing through dangling.jpg would have created nowhere.txt.
  EXPECT_EQ(TTempFolder::Read(outside), "outside");
  EXPECT_FALSE(TTempFolder::Exists(Temp / "nowhere.txt"));
}

// Only regular files are copied; anything else is refused at once instead of
// hanging on a FIFO or copying a device until the disk is full.
TEST_F(FileCopier, SpecialFilesAreRefusedAsSources) {
  const std::string fifo = Temp / "src/fifo.jpg";
  // Nobody opens the writing end, so an ordinary blocking open for reading would wait for ever.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& source : {fifo, std::string("/dev/zero"), Temp / "src"}) {
    SCOPED_TRACE(source);
    ExpectFailure<EFOpenError>([&] { CopyFileTo(source, "out/copy.jpg"); }, "Cannot open file " + source);
  }
  EXPECT_FALSE(TTempFolder::Exists(Temp / "out/copy.jpg"));
}

// A failed copy leaves no lock behind: the files can be written again at once.
TEST_F(FileCopier, FailureReleasesTheLocks) {
  {
    TFileSizeLimit limit(10000);
    EXPECT_THROW(CopyFileTo(Source, "out/cut.jpg"), EWriteError);
  }
  // The temporary stream is destroyed at the end of the statement, which closes the file again.
  // The source is overwritten here, so this has to come after the copy.
  EXPECT_NO_THROW(TFileStream(Source, TFileMode::fmCreate).WriteBuffer("new", 3));
  EXPECT_NO_THROW(TFileStream(Temp / "out/cut.jpg", TFileMode::fmCreate));
}

TEST(HasFileAttr, MaskAgainstAttributes) {
  TTempFolder temp;
  const std::string file = temp.Write("f", "x");
  const std::string readOnly = temp.Write("r", "x");
  chmod(readOnly.c_str(), 0444);
  const std::string folder = temp.MakeFolder("d");
  // A mask is held when all its bits are set in the path's attributes. A missing path counts as
  // having no bits: it fails for faDirectory, yet mask 0 asks for nothing and is held even there.
  const struct {
    const char* What;
    std::string Path;
    int Mask;
    bool Held;
  } cases[] = {
      {"a folder", folder, faDirectory, true},
      {"a folder with a separator", folder + "/", faDirectory, true},
      {"a file is no folder", file, faDirectory, false},
      {"no attribute asked", file, 0, true},
      {"a read-only file", readOnly, faReadOnly, true},
      {"every attribute asked must be held", readOnly, faReadOnly | faDirectory, false},
      {"a missing path holds none", temp / "missing", faDirectory, false},
      {"a missing path, none asked", temp / "missing", 0, true},
  };
  for (const auto& c : cases) EXPECT_EQ(HasFileAttr(c.Path, c.Mask), c.Held) << c.What;
}

// The copy's time is what tells a later run that it is up to date, so a time
// that cannot be set fails with the system's reason: here a handle that
// names the file without opening it.
TEST_F(FileCopier, ATimeThatCannotBeKeptRaisesWithTheReason) {
  const int named = open(Source.c_str(), O_PATH | O_CLOEXEC);
  ASSERT_GE(named, 0);
  struct stat source {};
  ASSERT_EQ(fstat(named, &source), 0);
  try {
    KeepModificationTime(named, source);
    ADD_FAILURE() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
    EXPECT_EQ(e.SystemError(), EBADF);
  }
  close(named);
}

}  // namespace

// A picture written to while it is copied (by a program that takes no lock)
// gives no true copy: cut short, its copy ends early; grown, its copy misses
// the end. Either is an error naming the picture. The status taken before the
// copy is the one the picture had when its copy began.
TEST_F(FileCopier, SourceChangedWhileCopiedIsAnError) {
  const struct {
    const char* What;
    std::size_t Before, Now;
  } cases[] = {{"cut short", 50000, 5000}, {"grown", 5000, 50000}, {"unchanged", 5000, 5000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string source = Temp.Write("picture.jpg", PatternBytes(c.Before, 3));
    struct stat before {};
    ASSERT_EQ(stat(source.c_str(), &before), 0);
    Temp.Write("picture.jpg", PatternBytes(c.Now, 3));
    struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);  // only the size tells
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open((Temp / "copy.jpg").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    CopyFileContents(in, out, TCopyRoute::Kernel, before.st_size);
    struct stat copy {};
    ASSERT_EQ(fstat(out, &copy), 0);
    if (c.Before == c.Now) {
      EXPECT_NO_THROW(CheckCopyUnchanged(source, in, before, copy));
    } else {
      try {
        CheckCopyUnchanged(source, in, before, copy);
        ADD_FAILURE() << "no error";
      } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), source + " changed while it was copied");
      }
    }
    close(in);
    close(out);
  }
}
