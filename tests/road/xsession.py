"""A real X display for the road tests: Xvfb with the openbox window manager,
and the small set of things a person does on it (find a window, click, type,
look at the screen), through xdotool and ImageMagick."""
import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from waiting import DEADLINE, wait_for_exit, wait_until


def stop_processes(procs):
    """Ends the processes in reverse order of their start, killing any that
    does not end within a few seconds of being asked to."""
    for proc in reversed(procs):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


class XSession:
    """Xvfb with openbox on a display of its own. Every wait of the session
    waits for a state with waiting.DEADLINE and fails saying what it waited
    for and what it saw last; the programs started on the session are
    watched meanwhile, so one that ends fails the wait at once."""

    def __init__(self, width=1024, height=768):
        self.size = (width, height)
        self.tmp = tempfile.TemporaryDirectory(prefix="xsession-")
        self.procs = []
        self.programs = []  # (name, Popen) of what start() started
        self.env = dict(os.environ)
        self.bound = set()

    def __enter__(self):
        """Xvfb and openbox, each waited for: the X server until it takes
        clients (one that connects earlier may be turned away, and openbox
        then ends at once), openbox until it manages the screen (a window
        mapped while it starts may stay unmapped for good). The server does
        not reset when its last client leaves."""
        try:
            self._start_server()
            self._start_window_manager()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start_server(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(xvfb)
        with os.fdopen(read_fd, "rb") as pipe:
            number = pipe.readline().decode().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env.update(DISPLAY=":" + number, XAUTHORITY="/dev/null")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        wait_until("the X server to take clients", lambda: self._run("xprop", "-root", check=False).returncode,
                   lambda code: code == 0, alive=[("Xvfb", xvfb)], seen=lambda code: f"xprop exit code {code}")

    def _start_window_manager(self):
        openbox = subprocess.Popen(["openbox", "--sm-disable", *self._openbox_configuration()], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(openbox)
        # The window manager manages the display once it names itself on the
        # root window and keeps its list of windows there; a program started
        # before would map its windows unmanaged.
        wait_until("openbox to manage the display",
                   lambda: (self.window_manager(),
                            "_NET_CLIENT_LIST(WINDOW)" in self._run("xprop", "-root", "_NET_CLIENT_LIST",
                                                                    check=False).stdout),
                   lambda state: state == ("Openbox", True), alive=[("openbox", openbox)],
                   seen=lambda state: f"window manager {state[0]!r}, window list {'set' if state[1] else 'not set'}")
        self._take_the_test_keyboard()

    def _take_the_test_keyboard(self):
        """The first key xdotool sends comes from the X server's test
        keyboard, whose keyboard map then becomes the display's: every client
        hears that the map changed, and openbox drops and takes again its key
        bindings (Alt+F4 among them). A key of the test's own that fell into
        that moment would reach the window instead of openbox. So a key that
        does nothing is sent first, and openbox awaited until it has taken its
        bindings again."""
        self._run("xdotool", "key", "shift")
        self.window_manager_caught_up()

    def __exit__(self, *exc):
        stop_processes(self.procs)
        self.tmp.cleanup()

    def _openbox_configuration(self):
        """The system's openbox configuration with a double-click time of
        five seconds: xdotool pauses 80 ms between the two clicks of a double
        click, but on a busy machine it may get its turn again only much
        later, and two slow clicks are two clicks to openbox."""
        system = Path("/etc/xdg/openbox/rc.xml")
        if not system.is_file():
            return []
        text, count = re.subn(r"<doubleClickTime>\d+</doubleClickTime>", "<doubleClickTime>5000</doubleClickTime>",
                              system.read_text())
        if count != 1:
            return []
        configuration = Path(self.tmp.name) / "openbox-rc.xml"
        configuration.write_text(text)
        return ["--config-file", str(configuration)]

    def _run(self, *cmd, check=True):
        return subprocess.run(cmd, env=self.env, capture_output=True, text=True, check=check)

    def start(self, *cmd, cwd=None, env=None, name=None):
        """Starts a program on the display; env replaces variables of the
        session's environment (None as a value removes one). The program is
        watched under its name (or the one given) until wait_for_exit."""
        environment = dict(self.env)
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        proc = subprocess.Popen(cmd, env=environment, cwd=cwd)
        self.procs.append(proc)
        self.programs.append((name or Path(cmd[0]).name, proc))
        return proc

    def wait_until(self, what, probe, done=bool, seconds=DEADLINE, seen=repr):
        """waiting.wait_until, failing at once when a started program ends."""
        return wait_until(what, probe, done, seconds, seen, alive=self.programs)

    def wait_for_exit(self, proc, what):
        """The program's exit code once it has ended; it is no longer watched."""
        self.programs = [(name, p) for name, p in self.programs if p is not proc]
        return wait_for_exit(proc, what)

    # The window manager
    def window_manager(self):
        """The name the window manager gives itself, or None before one runs."""
        check = self._run("xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK", check=False).stdout
        if "window id #" not in check:
            return None
        name = self._run("xprop", "-id", check.split("#")[1].strip(), "-notype", "_NET_WM_NAME", check=False).stdout
        return name.partition("=")[2].strip().strip('"') or None

    def desktops(self):
        out = self._run("xprop", "-root", "-notype", "_NET_NUMBER_OF_DESKTOPS", check=False).stdout
        value = out.partition("=")[2].strip()
        return int(value) if value.isdigit() else None

    def window_manager_caught_up(self):
        """Returns once the window manager has handled everything the test
        did before: a request to add a desktop and one to remove it again,
        each awaited, come after all earlier input in the window manager's
        queue. So a double click that should have changed nothing has
        provably changed nothing once this returns."""
        count = self.desktops()
        for wanted in (count + 1, count):
            self._run("xdotool", "set_num_desktops", str(wanted))
            self.wait_until(f"the window manager to show {wanted} desktops", self.desktops,
                            lambda n, wanted=wanted: n == wanted)

    # Windows
    def windows_named(self, name, visible=True, regex=False):
        pattern = name if regex else f"^{name}$"
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name", pattern]
        return self._run(*args, check=False).stdout.split()

    def window_name(self, window):
        return self._run("xdotool", "getwindowname", window, check=False).stdout.strip()

    def shown_windows(self):
        """The names of every viewable window with a name, for the messages
        of failed waits."""
        return [self.window_name(w) for w in self.windows_named(".+", regex=True)]

    def describe(self, window):
        return f"{window} ({self.window_name(window)!r})" if window else "none"

    def is_viewable(self, window):
        return "IsViewable" in self._run("xwininfo", "-id", window, check=False).stdout

    def find_window(self, name, visible=True, regex=False):
        """The newest window of that name (viewable unless told), once there is one."""
        pattern = f"({name})" if regex else name
        found = self.wait_until(f"a window named {name!r}",
                                lambda: self.windows_named(pattern, visible=visible, regex=True),
                                seen=lambda _: f"windows {self.shown_windows()}")
        return found[-1]

    def find_new_window(self, before, what):
        """The first viewable window with a name that is not among before,
        once there is one."""
        new = self.wait_until(what, lambda: sorted(set(self.windows_named(".+", regex=True)) - set(before)),
                              seen=lambda _: f"windows {self.shown_windows()}")
        return new[0]

    def wait_closed(self, window, what):
        """Waits until the window is no longer viewable (unmapped or gone)."""
        self.wait_until(f"{what} to close", lambda: self.is_viewable(window), lambda viewable: not viewable,
                        seen=lambda _: f"{self.describe(window)} still viewable")

    def wait_gone(self, name, what):
        """Waits until no viewable window has that name."""
        self.wait_until(f"{what} to close", lambda: self.windows_named(name), lambda found: not found,
                        seen=lambda found: f"windows {found} named {name!r}")

    def wait_restored(self, window, what):
        """Waits until the window is shown in its normal state (not iconified)."""
        self.wait_until(f"{what} to be restored", lambda: (self.wm_state(window), self.is_viewable(window)),
                        lambda state: state == ("Normal", True),
                        seen=lambda state: f"WM_STATE {state[0]}, {'viewable' if state[1] else 'not viewable'}")

    def wait_iconified(self, window, what):
        self.wait_until(f"{what} to be iconified", lambda: self.wm_state(window), lambda state: state == "Iconic",
                        seen=lambda state: f"WM_STATE {state}")

    def wait_window_state(self, window, flag, what):
        """Waits until _NET_WM_STATE of the window holds the flag (such as
        MAXIMIZED_VERT)."""
        self.wait_until(f"{what} ({flag})", lambda: self.window_state(window), lambda state: flag in state,
                        seen=lambda state: state.strip() or "no state")

    def geometry(self, window):
        """The window's client area on the screen: x, y, width, height."""
        out = self._run("xwininfo", "-id", window).stdout
        values = {}
        for line in out.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def window_state(self, window):
        out = self._run("xprop", "-id", window, "_NET_WM_STATE", "WM_STATE", check=False).stdout
        return out

    def wm_state(self, window):
        """The ICCCM state of the window: Normal, Iconic or Withdrawn (None
        when the window has none or is gone)."""
        out = self._run("xprop", "-id", window, "WM_STATE", check=False).stdout
        for state in ("Normal", "Iconic", "Withdrawn"):
            if f"window state: {state}" in out:
                return state
        return None

    def is_iconified(self, window):
        return self.wm_state(window) == "Iconic"

    def allowed_actions(self, window):
        """What the window manager lets the user do with the window, such as
        MAXIMIZE_VERT or RESIZE (from _NET_WM_ALLOWED_ACTIONS)."""
        out = self._run("xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS", check=False).stdout
        return {a.strip().removeprefix("_NET_WM_ACTION_") for a in out.partition("=")[2].split(",") if a.strip()}

    def double_click_title(self, window):
        """A double click on the middle of the window's title bar; returns once
        the window manager has handled it."""
        x, y, width, _ = self.geometry(window)
        _, _, top, _ = self.frame_extents(window)
        self._run("xdotool", "mousemove", "--sync", str(x + width // 2), str(y - max(top // 2, 1)))
        self._run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        self.window_manager_caught_up()

    def active_window(self):
        """The window the window manager made active (_NET_ACTIVE_WINDOW)."""
        return self._run("xdotool", "getactivewindow", check=False).stdout.strip()

    def focus_window(self):
        """The window that has the X input focus."""
        return self._run("xdotool", "getwindowfocus", "-f", check=False).stdout.strip()

    def focus(self, window):
        """Waits until the window is the active one, as the window manager
        reports it, and has the X input focus: keys sent before would go to
        another window, or nowhere."""
        self.wait_until(f"{self.describe(window)} to have the input focus",
                        lambda: (self.active_window(), self.focus_window()),
                        lambda seen: seen == (window, window),
                        seen=lambda seen: f"active window {self.describe(seen[0])}, "
                                          f"input focus on {self.describe(seen[1])}")

    # Input. The short sleeps after a step only pace the input, the way a
    # person's hand does; no result depends on them.
    def click(self, window, x, y, button=1):
        """A click at the point of the window's client area; the window must
        be viewable, or the click would land on whatever lies below."""
        self.wait_until(f"{self.describe(window)} to be viewable before a click", lambda: self.is_viewable(window))
        wx, wy, _, _ = self.geometry(window)
        self._run("xdotool", "mousemove", "--sync", str(wx + x), str(wy + y))
        time.sleep(0.05)
        self._run("xdotool", "click", str(button))
        time.sleep(0.2)

    def type(self, window, text):
        """Types the text into the window, once it has the input focus."""
        self.bind_characters(text)
        self.focus(window)
        self._run("xdotool", "type", "--delay", "20", text)
        time.sleep(0.2)

    def key(self, window, *keys):
        """Presses the keys (such as "ctrl+a" or "Return") in the window, once
        it has the input focus."""
        self.focus(window)
        self._run("xdotool", "key", "--delay", "50", *keys)
        time.sleep(0.2)

    def bind_characters(self, text):
        """Gives every character of text that the keyboard map lacks (the "u"
        with diaeresis of a file name, say) a spare key of its own, for good.
        Otherwise xdotool binds a key for each such character only while it
        types it, and a program that reads the changed map a moment late gets
        another character, or none. A binding for good needs no wait: the
        map is changed (and synced) before the keys are sent, so every program
        hears of the new map before it hears the keys."""
        missing = sorted({c for c in text if ord(c) > 0x7E} - self.bound)
        if not missing:
            return
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int)]
        x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        if not display:
            raise RuntimeError("cannot open the display to bind keys")
        try:
            low, high, width = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
            x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
            table = x11.XGetKeyboardMapping(display, low.value, high.value - low.value + 1, ctypes.byref(width))
            spare = [code for code in range(low.value, high.value + 1)
                     if not any(table[(code - low.value) * width.value + i] for i in range(width.value))]
            x11.XFree(table)
            if len(spare) < len(missing):
                raise RuntimeError("no spare keys for " + "".join(missing))
            for character, code in zip(missing, reversed(spare)):
                # Latin-1 characters have their code as keysym, the rest 0x01000000 + code.
                keysym = ord(character) if ord(character) <= 0xFF else 0x01000000 + ord(character)
                x11.XChangeKeyboardMapping(display, code, 1, (ctypes.c_ulong * 1)(keysym), 1)
                self.bound.add(character)
            x11.XSync(display, 0)
        finally:
            x11.XCloseDisplay(display)
        # openbox takes its key bindings again after the change, as at the start.
        self.window_manager_caught_up()

    # Looking
    def screenshot(self, path: Path):
        path.parent.mkdir(parents=True, exist_ok=True)
        self._run("import", "-window", "root", str(path))
        return path

    def frame_extents(self, window):
        """The window manager's frame around the window: left, right, top, bottom."""
        out = self._run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False).stdout
        if "=" not in out:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def title_bar(self, shot: Path, window):
        """The window's title bar in the screenshot, as an Image."""
        x, y, width, _ = self.geometry(window)
        left, right, top, _ = self.frame_extents(window)
        return Image.grab(shot, x - left, y - top, width + left + right, top)

    def pixel(self, shot: Path, x, y):
        out = self._run("convert", str(shot), "-format", f"%[fx:int(255*p{{{x},{y}}}.r)],"
                        f"%[fx:int(255*p{{{x},{y}}}.g)],%[fx:int(255*p{{{x},{y}}}.b)]", "info:").stdout
        return tuple(int(v) for v in out.split(","))


class Image:
    """A rectangle of a screenshot as 8-bit RGB pixels."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @classmethod
    def grab(cls, shot: Path, x, y, width, height):
        data = subprocess.run(["convert", str(shot), "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                               "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        return cls(width, height, data)

    def rgb(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, width, height):
        rows = [self.data[3 * ((y + r) * self.width + x):3 * ((y + r) * self.width + x + width)] for r in range(height)]
        return Image(width, height, b"".join(rows))

    def bounds(self, inside, x0=0, x1=None):
        """The smallest rectangle (x, y, width, height) holding every pixel
        between columns x0 and x1 for which inside(rgb) holds, or None."""
        x1 = self.width if x1 is None else x1
        points = [(x, y) for y in range(self.height) for x in range(x0, x1) if inside(self.rgb(x, y))]
        if not points:
            return None
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1

    def find(self, patch, slack=24):
        """Where the patch stands in this image, every channel within slack,
        or None."""
        for y in range(self.height - patch.height + 1):
            for x in range(self.width - patch.width + 1):
                if all(abs(a - b) <= slack for r in range(patch.height)
                       for a, b in zip(self.data[3 * ((y + r) * self.width + x):3 * ((y + r) * self.width + x + patch.width)],
                                       patch.data[3 * r * patch.width:3 * (r + 1) * patch.width])):
                    return x, y
        return None


def have_display_tools():
    return all(shutil.which(t) for t in ("Xvfb", "openbox", "xdotool", "import", "xprop"))
