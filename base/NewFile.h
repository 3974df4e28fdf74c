#pragma once
// A file written under a name in an open folder without ever writing through
// what stands there. A free name is created exclusively (and, new and empty,
// is nobody else's to read until the file is complete). A taken name is
// replaced whole: the new file is written under a temporary name in the same
// folder and put in the old entry's place by Commit. So a symbolic link, FIFO,
// socket or device at the name is replaced as an entry (its target or reader
// never sees a byte), a hard link is broken rather than written through, and a
// file that is given up (no Commit, or a failed one) is removed again: the old
// entry keeps its bytes and no half-written file stays under the name.
//
// Refused before anything is created (Handle() is -1, Error() says why):
//   EISDIR  a directory at the name;
//   EACCES  a regular file without any write permission bit (also for root);
//   EBUSY   a regular file locked by another opener, or one of the files in
//           `kept` (files that must not lose the name, such as the pictures an
//           album is made of);
//   EEXIST  with TNameUse::CreateOnly, any entry at all;
// and whatever the system says when the folder is not open or cannot be
// written.
#include <string>

#include "base/FileIdentity.h"
#include "base/FolderHandle.h"

enum class TNameUse { CreateOnly, CreateOrReplace };

class TNewFile {
public:
  TNewFile(const TFolderHandle& folder, std::string name, TNameUse use, const TFileIdentitySet* kept = nullptr);
  ~TNewFile();
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  int Handle() const { return FHandle; }
  int Error() const { return FError; }

  // Puts the complete file under its name and closes it. False, with errno,
  // when that fails; the new file is then given up.
  bool Commit();
  // After Commit: whether the file replaced an entry rather than taking a free name.
  bool Replaced() const { return FReplaced; }

  // What the constructor would refuse for the name as it stands now (0 when
  // nothing), without creating anything and without the lock test.
  static int Refusal(const TFolderHandle& folder, const std::string& name, TNameUse use,
                     const TFileIdentitySet* kept = nullptr);

private:
  bool CreateFree();
  bool LockOldFile(const struct stat& entry);
  bool CreateTemporary();
  bool TakeName();
  void GiveUp();

  const TFolderHandle& FFolder;
  std::string FName;
  std::string FTemporary;  // empty when the file was created under its name
  int FHandle = -1;
  int FOldFile = -1;  // the replaced file, locked until the new one stands
  int FError = 0;
  bool FReplaced = false;
};
