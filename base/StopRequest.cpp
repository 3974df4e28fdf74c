#include "base/StopRequest.h"

#include <cstring>

#include "base/MessageTexts.h"

namespace {

volatile std::sig_atomic_t Requested = 0;

}  // namespace

EStopped::EStopped(int signal)
    : Exception(Format(MessageTexts::SStopped, {strsignal(signal) != nullptr ? strsignal(signal) : "signal"})),
      FSignal(signal) {}

void RequestStop(int signal) noexcept {
  if (Requested == 0) Requested = signal;
}

int StopRequested() noexcept { return Requested; }

void CheckStop() {
  if (const int signal = Requested) throw EStopped(signal);
}
