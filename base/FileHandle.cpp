/*
 * Closes a descriptor still owned; Release leaves -1, which is skipped.
 */
#include "base/FileHandle.h"

#include <unistd.h>

TFileHandle::~TFileHandle() {
  if (FHandle >= 0) close(FHandle);
}
