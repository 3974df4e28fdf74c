#pragma once
// An open file descriptor that closes itself, as TFolderHandle (FolderHandle.h)
// is for a folder. A negative handle holds nothing.
class TFileHandle {
public:
  explicit TFileHandle(int handle) : FHandle(handle) {}
  ~TFileHandle();
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Get() const { return FHandle; }
  // Hands the descriptor over: it is no longer closed here.
  int Release() {
    const int handle = FHandle;
    FHandle = -1;
    return handle;
  }

private:
  int FHandle;
};
