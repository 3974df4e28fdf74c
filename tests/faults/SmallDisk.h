#pragma once
// A small disk of a test's own: a tmpfs of the given size (and, if asked,
// number of files) mounted on a folder, so that writing into it runs out of
// space the way a full disk does. Mounting needs root; Problem() says why
// there is no disk otherwise. The mount is made in a private mount namespace
// of the test process where one can be had, so it vanishes with the process
// whatever way that ends, and it is unmounted when the object goes.
#include <string>

class TSmallDisk {
public:
  TSmallDisk(std::string mountPoint, std::size_t bytes, std::size_t files = 0);
  ~TSmallDisk();
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return FProblem.empty(); }
  // Mounts the disk again read-only, as a write-protected card or a read-only
  // bind mount is; false with Problem() when that fails.
  bool MakeReadOnly();
  const std::string& Problem() const { return FProblem; }
  const std::string& Path() const { return FMountPoint; }

private:
  std::string FMountPoint;
  std::string FProblem;
};
