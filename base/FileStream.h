#pragma once
// A stream over a named file, opened for reading or created for writing with
// the sharing rules of FileHandles.h.
#include <string>

#include "base/HandleStream.h"

enum class TFileMode { fmOpenRead, fmCreate };

class TFileStream : public THandleStream {
public:
  // fmOpenRead raises EFOpenError "Cannot open file "%s". %s", fmCreate raises
  // EFCreateError "Cannot create file "%s". %s"; both with the expanded path
  // and the system's description of the error.
  TFileStream(const std::string& fileName, TFileMode mode);

  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
};
