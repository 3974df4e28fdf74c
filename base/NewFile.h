#pragma once
// A file written under a name in an open folder without ever writing through
// what stands there, and without the name ever holding an incomplete file.
//
// A free name: the file is written unnamed (O_TMPFILE) and linked in by
// Commit, which fails with EEXIST rather than replace anything that took the
// name meanwhile. Where the file system has no unnamed files, it is written
// under a hidden temporary name and renamed in without replacing. A taken
// name is replaced whole: the new file is written under a temporary name and
// exchanged with the old entry by Commit. So a symbolic link, FIFO, socket or
// device at the name is replaced as an entry (its target or reader never sees
// a byte), a hard link is broken rather than written through, and a file that
// is given up (no Commit, or a failed one) is removed again: the old entry
// keeps its bytes, and if the process dies on the way the name holds the old
// file or the complete new one, never a part. A temporary name left by a
// process that died is recognised by IsTemporaryName.
//
// Refused before anything is created (Handle() is -1, Error() says why):
//   EISDIR  a directory at the name;
//   EACCES  a regular file without any write permission bit (also for root);
//   EBUSY   a regular file locked by another opener, or one of the files in
//           `kept` (files that must not lose the name, such as the pictures an
//           album is made of);
//   ESTALE  with an expected file, an entry that is not that file;
// and whatever the system says when the folder is not open or cannot be
// written. With TNameUse::CreateOnly the name is not looked at before: Commit
// fails with EEXIST when anything stands there.
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "base/FileIdentity.h"
#include "base/FolderHandle.h"

class TSpareFiles;

enum class TNameUse { CreateOnly, CreateOrReplace };

class TNewFile {
public:
  // With `expected`, a taken name is only replaced while it holds that very
  // file: checked before the new file is begun and again as the two entries
  // change places (an entry that is not the expected one is put back).
  // With `spares` (of the same folder), a taken name's new file may be
  // written into a spare rather than a new inode, and the expected old file
  // it replaces may become one (SpareFiles.h); the file must then be written
  // from its start in order, through write(), as a page is.
  TNewFile(const TFolderHandle& folder, std::string name, TNameUse use, const TFileIdentitySet* kept = nullptr,
           const TFileIdentity* expected = nullptr, TSpareFiles* spares = nullptr);
  ~TNewFile();
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  int Handle() const { return FHandle; }
  int Error() const { return FError; }

  // Puts the complete file under its name and closes it. False, with errno,
  // when that fails, or when the file system reports a failed write only as
  // the file is closed; the new file is then given up. With `closeSoon`, on a
  // local file system, the named file's descriptor may be closed a little
  // later, with others (BatchedCloses.h).
  bool Commit(bool closeSoon = false);
  // The writer's word, from its own thread, that the file's bytes end at
  // `size`: a spare written into, which may have been longer, is cut there
  // (else Commit asks where the writing ended). False, with errno, when the
  // cut fails.
  bool CutAt(off_t size);
  // After Commit: whether the file replaced an entry rather than taking a free
  // name, and its status as it stands under the name.
  bool Replaced() const { return FReplaced; }
  const struct stat& Written() const { return FWritten; }

  // What the constructor would refuse for the name as it stands now (0 when
  // nothing), without creating anything and without the lock test.
  static int Refusal(const TFolderHandle& folder, const std::string& name, TNameUse use,
                     const TFileIdentitySet* kept = nullptr);

  // A fresh hidden temporary name, and whether a name is one: the names this
  // class gives its temporary files (a folder being made may take one too).
  static std::string TemporaryName();
  static bool IsTemporaryName(std::string_view name);

private:
  bool Flush() const;
  bool BeginUnnamed();
  bool BeginAtName(const TFileIdentitySet* kept);
  bool CreateUnnamed();
  bool LockOldFile(const struct stat& entry);
  bool CreateTemporary();
  bool TakeSpare();
  bool TrimSpare();
  bool KeepAsSpare(const struct stat& old);
  bool LinkUnnamed();
  bool RenameFree();
  bool TakeName();
  bool ExchangeChecked();
  void GiveUp();

  const TFolderHandle& FFolder;
  std::string FName;
  std::string FTemporary;  // empty while the file has no name
  const TFileIdentity* FExpected;
  TSpareFiles* FSpares;
  int FHandle = -1;
  int FOldFile = -1;  // the replaced file, locked until the new one stands
  bool FOldWritable = false;
  off_t FSpareSize = -1;  // the size of the spare written into, or -1
  int FError = 0;
  bool FTaken = false;  // the name was taken when the file was begun
  bool FReplaced = false;
  struct stat FWritten {};
};
