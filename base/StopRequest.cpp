#include "base/StopRequest.h"

#include <atomic>
#include <cstring>

#include "base/MessageTexts.h"

namespace {

// Lock-free, so a handler may set it, and read by the run's every thread.
std::atomic<int> Requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

EStopped::EStopped(int signal)
    : Exception(Format(MessageTexts::SStopped, {strsignal(signal) != nullptr ? strsignal(signal) : "signal"})),
      FSignal(signal) {}

void RequestStop(int signal) noexcept {
  int none = 0;
  Requested.compare_exchange_strong(none, signal);
}

int StopRequested() noexcept { return Requested; }

void CheckStop() {
  if (const int signal = Requested) throw EStopped(signal);
}
