#pragma once
// A request to stop the work under way, made by a signal handler. The work
// looks at it where stopping leaves nothing half done (between files, between
// chunks of a copy) and raises EStopped there, so that every file being
// written is given up on the way out as for any failure.
//
// Setting the request is all a handler does; it is safe in a signal handler.
#include <csignal>

#include "base/Exceptions.h"

class EStopped : public Exception {
public:
  explicit EStopped(int signal);
  int Signal() const noexcept { return FSignal; }

private:
  int FSignal;
};

void RequestStop(int signal) noexcept;
// The signal that asked to stop, or 0.
int StopRequested() noexcept;
// Raises EStopped when a stop was requested.
void CheckStop();
