#pragma once
// Opening and creating files with the sharing rules every writer and reader of
// the program keeps: a reader holds a shared lock, so nobody can create over a
// file while it is read; a creator holds an exclusive lock, so a file being
// written is neither read nor created over by anyone else. Both return a file
// descriptor, or -1 with errno set.
#include <sys/stat.h>

#include <string>

// Opens an existing file (not a folder) for reading and takes a shared lock.
int FileOpenShared(const std::string& path);

// Opens an existing regular file for reading and takes a shared lock. Anything
// else is refused at once without blocking: a FIFO, socket or device with
// EINVAL, a folder with EISDIR. When info is given it receives the file's
// status.
int FileOpenRegular(const std::string& path, struct stat* info = nullptr);

// Takes a lock on an open file without waiting. False, with errno EBUSY, when
// another opener holds a lock that conflicts; a file system without locks is
// used without them.
enum class TFileLock { Shared, Exclusive };
bool FileLock(int fd, TFileLock lock);

// Opens the file for reading and writing, creating it when it does not exist,
// takes an exclusive lock and only then empties it. An existing file with no
// write permission bit is refused (EACCES), also for root; a file locked by
// another opener is refused (EBUSY) and keeps its bytes.
int FileCreateExclusive(const std::string& path);

// The system's description of an error number.
std::string SysErrorMessage(int error);
