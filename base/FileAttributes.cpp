/*
 * Builds the bit set from one stat call; mode 0444 sets faReadOnly, mode 0644 does not.
 */
#include "base/FileAttributes.h"

#include <sys/stat.h>

int FileGetAttr(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return -1;
  int attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= faDirectory;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= faReadOnly;
  return attributes;
}
