"""Waiting for a state: a window mapped, a property set, an event heard, a
process ended, a file present. Every wait of the road tests goes through
here, so that all of them last as long and fail alike: with what was awaited
and what was seen last.

A wait never decides by the clock alone. It looks at the state again and
again until the state is there; only when the deadline passes first does it
fail. The deadline is long because the machine may be busy (a build on every
core, a browser, stress-ng): the X server, the window manager, the program and
the test then each wait their turn for a core, and a step that takes a tenth
of a second on an idle machine may take ten."""
import subprocess
import time

# How long any one wait may last, in seconds.
DEADLINE = 60.0
# How often a state is looked at again, in seconds; this only paces the
# looking and decides nothing.
STEP = 0.1


class WaitTimeout(AssertionError):
    """A state that did not come within the deadline."""


def wait_until(what, probe, done=bool, seconds=DEADLINE, seen=repr, alive=(), step=STEP):
    """Calls probe until done(its value) holds and returns that value.

    what says what is awaited ("the wizard to have the input focus"); seen
    turns the value seen last into the text of the failure. A process of
    alive (a list of (name, Popen)) that ends meanwhile fails the wait at
    once, since what it was to do will not come any more."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if done(value):
            return value
        ended = [(name, proc.returncode) for name, proc in alive if proc.poll() is not None]
        if ended:
            name, code = ended[0]
            raise WaitTimeout(f"{name} ended (exit code {code}) while waiting for {what}; saw last: {seen(value)}")
        if time.monotonic() >= deadline:
            raise WaitTimeout(f"waited {seconds:g} s for {what}; saw last: {seen(value)}")
        time.sleep(step)


def wait_for_exit(proc, what, seconds=DEADLINE):
    """Waits for the process to end and returns its exit code; fails saying
    what was awaited when it still runs at the deadline."""
    try:
        return proc.wait(seconds)
    except subprocess.TimeoutExpired:
        raise WaitTimeout(f"waited {seconds:g} s for {what}; the process (pid {proc.pid}) still runs") from None
