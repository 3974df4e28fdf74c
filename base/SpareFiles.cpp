/*
 * Keeps open, named files on a stack shared under a mutex. Keep takes over the descriptor, Take
 * hands it to the caller, and the destructor, which does not lock, discards the rest.
 */
#include "base/SpareFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/FileIdentity.h"

TSpareFiles::~TSpareFiles() {
  for (const TSpare& spare : FSpares) Discard(spare);
}

void TSpareFiles::Discard(const TSpare& spare) const {
  struct stat entry {};
  struct stat file {};
  // The name may hold another file by now, which must not be removed; the descriptor is closed
  // either way.
  if (FFolder.Entry(spare.Name, entry) && fstat(spare.Handle, &file) == 0 &&
      TFileIdentity::Of(entry) == TFileIdentity::Of(file))
    unlinkat(FFolder.Handle(), spare.Name.c_str(), 0);
  close(spare.Handle);
}

std::optional<TSpareFiles::TSpare> TSpareFiles::Take() {
  const std::lock_guard<std::mutex> lock(FMutex);
  if (FSpares.empty()) return std::nullopt;
  TSpare spare = std::move(FSpares.back());
  FSpares.pop_back();
  return spare;
}

bool TSpareFiles::Keep(TSpare spare) {
  const std::lock_guard<std::mutex> lock(FMutex);
  if (FSpares.size() >= MostHeld) return false;
  FSpares.push_back(std::move(spare));
  return true;
}
