"""A real X display for the road tests: Xvfb with the openbox window manager,
and the small set of things a person does on it (find a window, click, type,
look at the screen), through xdotool and ImageMagick."""
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path


def stop_processes(procs):
    """Ends the processes in reverse order of their start, killing any that
    does not end within five seconds."""
    for proc in reversed(procs):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()


class XSession:
    def __init__(self, width=1024, height=768):
        self.size = (width, height)
        self.tmp = tempfile.TemporaryDirectory(prefix="xsession-")
        self.procs = []
        self.env = dict(os.environ)
        self.bound = set()

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
             "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.procs.append(xvfb)
        self.env.update(DISPLAY=":" + number.decode().strip(), XAUTHORITY="/dev/null")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.wait_for(lambda: self._run("xdotool", "getactivewindow", check=False).returncode in (0, 1), 10)
        time.sleep(0.5)
        return self

    def __exit__(self, *exc):
        stop_processes(self.procs)
        self.tmp.cleanup()

    def _run(self, *cmd, check=True):
        return subprocess.run(cmd, env=self.env, capture_output=True, text=True, check=check)

    def start(self, *cmd, cwd=None, env=None):
        """Starts a program on the display; env replaces variables of the
        session's environment (None as a value removes one)."""
        environment = dict(self.env)
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        proc = subprocess.Popen(cmd, env=environment, cwd=cwd)
        self.procs.append(proc)
        return proc

    @staticmethod
    def wait_for(predicate, seconds=15, step=0.1):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = predicate()
            if value:
                return value
            time.sleep(step)
        return predicate()

    # Windows
    def windows_named(self, name, visible=True, regex=False):
        pattern = name if regex else f"^{name}$"
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name", pattern]
        return self._run(*args, check=False).stdout.split()

    def window_exists(self, window):
        return self._run("xwininfo", "-id", window, check=False).returncode == 0 and \
            "IsViewable" in self._run("xwininfo", "-id", window, check=False).stdout

    def find_window(self, name, seconds=15, visible=True, regex=False):
        def search():
            pattern = f"^({name})$" if regex else f"^{name}$"
            args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name", pattern]
            out = self._run(*args, check=False).stdout.split()
            return out[-1] if out else None
        window = self.wait_for(search, seconds)
        if not window:
            raise AssertionError(f"no window named {name!r}")
        return window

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

    def is_iconified(self, window):
        out = self._run("xprop", "-id", window, "WM_STATE", check=False).stdout
        return "Iconic" in out

    def allowed_actions(self, window):
        """What the window manager lets the user do with the window, such as
        MAXIMIZE_VERT or RESIZE (from _NET_WM_ALLOWED_ACTIONS)."""
        out = self._run("xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS", check=False).stdout
        return {a.strip().removeprefix("_NET_WM_ACTION_") for a in out.partition("=")[2].split(",") if a.strip()}

    def double_click_title(self, window):
        """A double click on the middle of the window's title bar."""
        x, y, width, _ = self.geometry(window)
        _, _, top, _ = self.frame_extents(window)
        self._run("xdotool", "mousemove", "--sync", str(x + width // 2), str(y - max(top // 2, 1)))
        self._run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.5)

    def active_window(self):
        return self._run("xdotool", "getactivewindow", check=False).stdout.strip()

    # Input
    def click(self, window, x, y, button=1):
        wx, wy, _, _ = self.geometry(window)
        self._run("xdotool", "mousemove", "--sync", str(wx + x), str(wy + y))
        time.sleep(0.05)
        self._run("xdotool", "click", str(button))
        time.sleep(0.2)

    def type(self, text):
        self.bind_characters(text)
        self._run("xdotool", "type", "--delay", "20", text)
        time.sleep(0.2)

    def bind_characters(self, text):
        """Gives every character of text that the keyboard map lacks (the "u"
        with diaeresis of a file name, say) a spare key of its own, for good.
        Otherwise xdotool binds a key for each such character only while it
        types it, and a program that reads the changed map a moment late gets
        another character, or none."""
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
        time.sleep(0.3)

    def key(self, *keys):
        self._run("xdotool", "key", "--delay", "50", *keys)
        time.sleep(0.2)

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
