#pragma once
// An open folder. Its path is resolved once, by the kernel, when the folder is
// opened (links along the path are followed as in any path); every name is then
// looked up, created and replaced relative to the open folder, so a link or a
// rename along the path afterwards cannot send a write anywhere else. A path
// longer than the system's limit is opened step by step, as cp does.
#include <sys/stat.h>

#include <string>

class TFolderHandle {
public:
  // Opens the folder; Opened() tells whether that worked and Error() why not.
  explicit TFolderHandle(const std::string& path);
  // Opens the folder of that name inside an open folder; a link at the name is
  // not followed (Error() is ELOOP or ENOTDIR).
  TFolderHandle(const TFolderHandle& parent, const std::string& name);
  ~TFolderHandle();
  TFolderHandle(const TFolderHandle&) = delete;
  TFolderHandle& operator=(const TFolderHandle&) = delete;

  bool Opened() const { return FHandle >= 0; }
  int Error() const { return FError; }
  int Handle() const { return FHandle; }

  // Takes an exclusive lock on the folder itself, held while it is open.
  // False, with errno EBUSY, when someone else holds a lock on it; a file
  // system without locks counts as locked by us.
  bool LockExclusive();

  // The entry of that name itself, a link not followed; false with errno when
  // there is none or the folder is not open.
  bool Entry(const std::string& name, struct stat& info) const;
  // The file the name leads to, links followed.
  bool Target(const std::string& name, struct stat& info) const;

  // Whether the folder lies on a file system that may hold written bytes back
  // until a file is closed, and only then tell that they could not be
  // written (NFS, SMB, FUSE and other network file systems).
  bool WritesOnClose() const { return FWritesOnClose; }

private:
  void LearnFileSystem();

  int FHandle = -1;
  int FError = 0;
  bool FWritesOnClose = false;
};
