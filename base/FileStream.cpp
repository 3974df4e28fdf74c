/*
 * Turns a file name and mode into an open descriptor for THandleStream, or raises the exception
 * that matches the mode.
 */
#include "base/FileStream.h"

#include <cerrno>

#include "base/Exceptions.h"
#include "base/FileHandles.h"
#include "base/MessageTexts.h"
#include "base/Paths.h"

namespace {

int OpenOrRaise(const std::string& fileName, TFileMode mode) {
  if (mode == TFileMode::fmCreate) {
    const int fd = FileCreateExclusive(fileName);
    if (fd < 0)
      throw EFCreateError(Format(MessageTexts::SFCreateErrorEx, {ExpandFileName(fileName), SysErrorMessage(errno)}));
    return fd;
  }
  const int fd = FileOpenShared(fileName);
  if (fd < 0)
    throw EFOpenError(Format(MessageTexts::SFOpenErrorEx, {ExpandFileName(fileName), SysErrorMessage(errno)}));
  return fd;
}

}  // namespace

// OpenOrRaise runs in the base initializer, so a failed open throws before the base or FFileName
// is constructed.
TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
    : THandleStream(OpenOrRaise(fileName, mode)), FFileName(fileName) {}
