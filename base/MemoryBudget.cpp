#include "base/MemoryBudget.h"

#include <malloc.h>

#include <algorithm>

namespace {
// Two 12-megapixel photos of a phone (some 85 MiB each while libheif decodes
// one) fit in it side by side; with the few MiB each worker needs besides, a
// run stays under 256 MiB.
constexpr std::size_t SharedBudgetBytes = 176u << 20;
// Blocks of this size or more are mapped on their own and given back when
// freed, whatever thread frees them.
constexpr std::size_t MappedBytes = 4u << 20;
// Freed blocks of this size or more are handed back to the system at once.
constexpr std::size_t TrimBytes = 8u << 20;
}  // namespace

TMemoryBudget& TMemoryBudget::Shared() {
  // Without a fixed threshold the allocator raises it with every large block
  // freed, and a worker's arena then keeps a decoded picture's planes.
  static const bool mapped = mallopt(M_MMAP_THRESHOLD, static_cast<int>(MappedBytes)) == 1;
  // Never destroyed: a decode left to finish on its own thread gives its
  // reservation back even while the process exits.
  static TMemoryBudget& budget = *new TMemoryBudget(SharedBudgetBytes);
  (void)mapped;
  return budget;
}

std::size_t TMemoryBudget::Take(std::size_t bytes) {
  bytes = std::min(bytes, FTotal);
  std::unique_lock lock(FMutex);
  FFreed.wait(lock, [&] { return FFree >= bytes; });
  FFree -= bytes;
  return bytes;
}

TMemoryBudget::TReservation::TReservation(TMemoryBudget& budget, std::size_t bytes)
    : FBudget(&budget), FBytes(budget.Take(bytes)) {}

void TMemoryBudget::Release(std::size_t bytes) {
  // The allocator keeps large freed blocks in the arena of the thread that
  // freed them (its mmap threshold grows with every large block freed), so
  // without this each worker would keep the largest picture it ever held.
  if (bytes >= TrimBytes) malloc_trim(0);
  {
    std::lock_guard lock(FMutex);
    FFree += bytes;
  }
  FFreed.notify_all();
}

TMemoryBudget::TReservation& TMemoryBudget::TReservation::operator=(TReservation&& other) noexcept {
  if (this != &other) {
    if (FBudget) FBudget->Release(FBytes);
    FBudget = other.FBudget;
    FBytes = other.FBytes;
    other.FBudget = nullptr;
  }
  return *this;
}

TMemoryBudget::TReservation::~TReservation() {
  if (FBudget) FBudget->Release(FBytes);
}
