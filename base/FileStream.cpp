/*
 * Opens or creates the file before the base class is constructed, so a failure raises and no
 * stream ever exists with a negative descriptor.
 */
#include "base/FileStream.h"

#include <cerrno>

#include "base/Exceptions.h"
#include "base/FileHandles.h"
#include "base/MessageTexts.h"
#include "base/Paths.h"

namespace {

int OpenOrRaise(const std::string& fileName, TFileMode mode) {
  const int fd = mode == TFileMode::fmCreate ? FileCreateExclusive(fileName) : FileOpenShared(fileName);
  if (fd >= 0) return fd;
  const int error = errno;  // before expanding the name, which may make calls of its own
  const std::string reason = SysErrorMessage(error);
  if (mode == TFileMode::fmCreate)
    throw EFCreateError(Format(MessageTexts::SFCreateErrorEx, {ExpandFileName(fileName), reason}), error);
  throw EFOpenError(Format(MessageTexts::SFOpenErrorEx, {ExpandFileName(fileName), reason}), error);
}

}  // namespace

// The name is kept as given; only the error messages carry the expanded path.
TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
    : THandleStream(OpenOrRaise(fileName, mode)), FFileName(fileName) {}
