#pragma once
// The memory that the pictures decoded at the same time may take for their
// large buffers (a progressive JPEG's coefficients, a whole GIF frame, an
// interlaced PNG). A worker reserves its estimate before it allocates and
// waits while the others hold too much, so the workers together stay within
// the budget whatever pictures they meet. A picture that needs more than the
// whole budget waits until it has it to itself, and may then take up to
// MostForOne; the decoders refuse one that needs more before they allocate.
#include <condition_variable>
#include <cstddef>
#include <mutex>

class TMemoryBudget {
public:
  explicit TMemoryBudget(std::size_t bytes) : FTotal(bytes), FFree(bytes) {}
  TMemoryBudget(const TMemoryBudget&) = delete;
  TMemoryBudget& operator=(const TMemoryBudget&) = delete;

  // The budget every decoder of the process shares.
  static TMemoryBudget& Shared();

  // Bytes taken from a budget until the reservation ends.
  class TReservation {
  public:
    TReservation() = default;
    // Waits until `bytes` (at most the whole budget) are free and takes them.
    TReservation(TMemoryBudget& budget, std::size_t bytes);
    TReservation(TReservation&& other) noexcept : FBudget(other.FBudget), FBytes(other.FBytes) {
      other.FBudget = nullptr;
    }
    TReservation& operator=(TReservation&& other) noexcept;
    ~TReservation();

  private:
    TMemoryBudget* FBudget = nullptr;
    std::size_t FBytes = 0;
  };

  std::size_t Total() const { return FTotal; }
  // The most one picture may take, alone, while the other workers wait.
  static constexpr std::size_t MostForOne = std::size_t{1} << 30;

private:
  std::size_t Take(std::size_t bytes);
  void Release(std::size_t bytes);

  std::mutex FMutex;
  std::condition_variable FFreed;
  const std::size_t FTotal;
  std::size_t FFree;
};
