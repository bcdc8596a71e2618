"""Real-window test harness: an Xvfb of the test's own, the program under it,
real input through xdotool, the control map, window look-ups and screenshots
(Images, from images.py).

Standard library only. Typical use in a test module::

    import harness

    X, setUpModule, tearDownModule = harness.module_server()

    class ZoomTest(unittest.TestCase):
        def test_zoom(self):
            app = X.launch()              # the real program, with a control map
            self.addCleanup(app.stop)
            view = app.wait_for_window(app.title)
            X.drag((320, 240), (420, 240), button=3)
            ...

Everything started here is stopped here, by PID: `XServer.close()` stops every
program launched under the server, then the server itself. A SIGTERM (ctest's
timeout) runs the same clean-up before the test process exits, and each child
is also asked by the kernel to die with the test process (PR_SET_PDEATHSIG), so
nothing outlives a test run even when it is killed outright.

Every wait polls with a timeout and fails with an AssertionError whose message
includes what the program wrote and the current control map.

Against a sanitizer build (QUILLO_SANITIZED=1 in the environment) a program is
stopped by closing its window, as a person would, so that it leaves through
exit() where LeakSanitizer looks for leaks; a report from any sanitizer on its
standard error makes the stop fail with that report.
"""

import atexit
import contextlib
import ctypes
import os
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from collections import namedtuple

from images import parse_ppm

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

DEFAULT_TIMEOUT = 20.0
POLL_INTERVAL = 0.05

SANITIZED = os.environ.get("QUILLO_SANITIZED") == "1"
# Leaving through exit() includes LeakSanitizer's search of the whole heap.
EXIT_TIMEOUT = 30.0
# The start of a report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer.
_SANITIZER_REPORT = re.compile(r"^(==\d+==)?ERROR: \w+Sanitizer|: runtime error: |^SUMMARY: \w+Sanitizer", re.M)

# The view's clear colour (0.7, 0.7, 0.9) as Mesa stores it in 8-bit channels, and the cube's.
BACKGROUND = (178, 178, 230)
WHITE = (255, 255, 255)


def program_path():
    """The quillo executable: $QUILLO_BIN, else the default build's."""
    path = os.environ.get("QUILLO_BIN") or os.path.join(REPO, "build", "quillo")
    return os.path.abspath(path)


# ---------------------------------------------------------------------------
# Polling

def poll(probe, timeout=DEFAULT_TIMEOUT, message="condition", describe=None):
    """Calls probe() until it returns something truthy and returns that.

    Raises AssertionError after `timeout` seconds; the message names what was
    awaited, the last value probe() returned, and describe() if given.
    """
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() >= deadline:
            text = "timed out after %.1f s waiting for %s (last: %r)" % (timeout, message, last)
            if describe is not None:
                text += "\n" + describe()
            raise AssertionError(text)
        time.sleep(POLL_INTERVAL)


def poll_steady(probe, timeout=DEFAULT_TIMEOUT, message="condition", describe=None):
    """Like `poll`, but returns only once two calls in a row gave the same
    value other than None: for what may go on changing after it first shows."""
    previous = [None]

    def steady():
        value = probe()
        same = value is not None and value == previous[0]
        previous[0] = value
        return value if same else None

    return poll(steady, timeout, "%s to hold still" % message, describe)


# ---------------------------------------------------------------------------
# Clean-up of everything started, also on SIGTERM and when the test dies

_live_servers = []
_libc = None


def _die_with_parent():
    # Runs in the child between fork and exec.
    if _libc is not None:
        _libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def _child_setup(user=None, file_size_limit=None):
    """What a launched program's child runs before exec: an optional limit
    on the size of the files it writes, an optional user (and group) to run
    as, and the parent-death signal, set last because a change of user
    clears it."""

    def setup():
        if file_size_limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
        if user is not None:
            os.setgroups([])
            os.setgid(user)
            os.setuid(user)
        _die_with_parent()

    return setup


def _load_libc():
    global _libc
    if _libc is None:
        try:
            _libc = ctypes.CDLL(None, use_errno=True)
        except OSError:
            _libc = None


def _close_all():
    for server in list(_live_servers):
        try:
            server.close()
        except AssertionError as e:
            sys.stderr.write("%s\n" % e)


def _on_sigterm(signum, frame):
    _close_all()
    os._exit(128 + signum)


_cleanup_installed = False


def _install_cleanup():
    global _cleanup_installed
    if _cleanup_installed:
        return
    _cleanup_installed = True
    atexit.register(_close_all)
    try:
        if signal.getsignal(signal.SIGTERM) in (signal.SIG_DFL, None):
            signal.signal(signal.SIGTERM, _on_sigterm)
    except ValueError:
        pass  # not the main thread: atexit and PDEATHSIG still cover it


def _stop_process(proc, grace=5.0):
    """Stops one child by its PID: SIGTERM, then SIGKILL; always reaps it."""
    if proc.poll() is not None:
        return proc.returncode
    try:
        proc.send_signal(signal.SIGTERM)
        return proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        return proc.wait()
    except ProcessLookupError:
        return proc.wait()


# ---------------------------------------------------------------------------
# Xlib, for the one request xdotool cannot make

class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    # Any event, padded to Xlib's 24 longs.
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class _Xlib:
    """Sends a window the client message that asks it to close."""

    CLIENT_MESSAGE = 33
    _lib = None
    # Xlib's own handler ends the process on any error, such as a window that
    # went away just before the message reached it; such a window is closed.
    _ignore_errors = _X_ERROR_HANDLER(lambda display, error: 0)

    @classmethod
    def _load(cls):
        if cls._lib is None:
            lib = ctypes.CDLL("libX11.so.6")
            lib.XOpenDisplay.restype = ctypes.c_void_p
            lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
            lib.XInternAtom.restype = ctypes.c_ulong
            lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
            lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                       ctypes.POINTER(_XEvent)]
            lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
            lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
            lib.XSetErrorHandler.restype = ctypes.c_void_p
            lib.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
            lib.XSetErrorHandler(cls._ignore_errors)
            cls._lib = lib
        return cls._lib

    @classmethod
    def send_delete_window(cls, display_name, window_id):
        lib = cls._load()
        display = lib.XOpenDisplay(display_name.encode())
        if not display:
            raise AssertionError("cannot open display %s" % display_name)
        try:
            event = _XEvent()
            message = event.xclient
            message.type = cls.CLIENT_MESSAGE
            message.window = int(window_id, 16)
            message.message_type = lib.XInternAtom(display, b"WM_PROTOCOLS", False)
            message.format = 32
            message.data[0] = lib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
            if not lib.XSendEvent(display, message.window, False, 0, ctypes.byref(event)):
                raise AssertionError("XSendEvent to window %s failed" % window_id)
            lib.XSync(display, False)
        finally:
            lib.XCloseDisplay(display)


# ---------------------------------------------------------------------------
# Records

class Control(namedtuple("Control", "window kind label text x y w h")):
    """One line of the control map: where a control is on the screen and what it shows."""

    @property
    def centre(self):
        return (self.x + self.w // 2, self.y + self.h // 2)


class Window(namedtuple("Window", "id title x y width height")):
    """A top-level window: its X id, title and client area on the screen."""

    @property
    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)

    @property
    def rect(self):
        return (self.x, self.y, self.width, self.height)


def read_control_map(path):
    """Parses a control map file into Control records; [] when it doesn't exist yet.

    The file is replaced by rename, so opening it always sees a whole version.
    """
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    controls = []
    for line in lines:
        fields = line.split("\t")
        if len(fields) != 8:
            continue
        try:
            x, y, w, h = (int(v) for v in fields[4:])
        except ValueError:
            continue
        controls.append(Control(fields[0], fields[1], fields[2], fields[3], x, y, w, h))
    return controls


# ---------------------------------------------------------------------------
# The X server

class XServer:
    """An Xvfb on a free display, for one test module (or one `with` block).

    `start()` (or entering the `with` block) starts
    ``Xvfb -displayfd <fd> -screen 0 1600x1200x24 -nolisten tcp +extension GLX -noreset``,
    reads the display number the server picked, and waits until it answers.
    `close()` (or leaving the block) stops every program launched under it,
    then the server, each by PID, and removes the temporary directory.
    """

    def __init__(self, screen="1600x1200x24"):
        self.screen = screen
        self.display = None
        self.proc = None
        self.apps = []
        self.tmpdir = None

    # -- life cycle --------------------------------------------------------

    def start(self, timeout=DEFAULT_TIMEOUT):
        _load_libc()
        _install_cleanup()
        self.tmpdir = tempfile.mkdtemp(prefix="quillo-gui-")
        log = open(os.path.join(self.tmpdir, "xvfb.log"), "wb")
        read_end, write_end = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                 "-nolisten", "tcp", "+extension", "GLX", "-noreset"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                pass_fds=(write_end,), preexec_fn=_die_with_parent)
        finally:
            os.close(write_end)
            log.close()
        _live_servers.append(self)
        try:
            number = self._read_display_number(read_end, timeout)
        finally:
            os.close(read_end)
        self.display = ":%d" % number
        poll(lambda: self._answers(), timeout, "Xvfb on %s to answer" % self.display,
             self._describe_server)
        return self

    def _read_display_number(self, fd, timeout):
        deadline = time.monotonic() + timeout
        text = b""
        while b"\n" not in text:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                self.close()
                raise AssertionError("Xvfb printed no display number within %.0f s" % timeout)
            chunk = os.read(fd, 64)
            if not chunk:
                detail = self._describe_server()
                self.close()
                raise AssertionError("Xvfb exited before it picked a display\n" + detail)
            text += chunk
        return int(text.split(b"\n")[0])

    def _answers(self):
        if self.proc.poll() is not None:
            raise AssertionError("Xvfb exited with %s\n%s" % (self.proc.returncode, self._describe_server()))
        return subprocess.run(["xwininfo", "-root"], env=self.env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def _describe_server(self):
        try:
            with open(os.path.join(self.tmpdir, "xvfb.log"), errors="replace") as f:
                return "Xvfb log:\n" + f.read()[-4000:]
        except OSError:
            return "Xvfb log: (none)"

    def close(self):
        """Stops every launched program, then Xvfb (by PID), and cleans up. Idempotent.

        Raises, once all is stopped, the failures of the programs' stops."""
        failures = []
        for app in reversed(self.apps):
            try:
                app.stop()
            except AssertionError as e:
                failures.append(str(e))
        self.apps = []
        if self.proc is not None:
            _stop_process(self.proc)
            self.proc = None
        if self in _live_servers:
            _live_servers.remove(self)
        if self.tmpdir is not None:
            shutil.rmtree(self.tmpdir, ignore_errors=True)
            self.tmpdir = None
        if failures:
            raise AssertionError("\n\n".join(failures))

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()
        return False

    def env(self, extra=None):
        """An environment for children: this process's, with DISPLAY set to this server."""
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("XAUTHORITY", None)
        if extra:
            env.update(extra)
        return env

    # -- programs ----------------------------------------------------------

    def launch(self, args=(), argv0=None, cwd=None, executable=None, user=None, file_size_limit=None):
        """Starts the program (`quillo` unless `executable` is given) under this server.

        `args` are the command-line arguments after the program's name;
        `argv0` replaces the name the program sees as its first word.
        `cwd` defaults to a fresh empty directory. QUILLO_CONTROL_MAP names
        a new file in a temporary directory. `user` (a uid; needs root) runs
        the program as that user and group, with its own directory (the
        control map's) handed to it; the cwd stays as it is. With
        `file_size_limit` the program may write no file larger than that
        many bytes (RLIMIT_FSIZE); SIGXFSZ has its default action, as in a
        shell. Returns an App.
        """
        app = App(self, list(args), argv0=argv0, cwd=cwd, executable=executable or program_path(),
                  user=user, file_size_limit=file_size_limit)
        self.apps.append(app)
        return app

    @contextlib.contextmanager
    def started(self, args=(), **launch_args):
        """`launch`, then yields the App and its view's Window; stops the
        program on leaving the block, so the next one has the screen alone."""
        app = self.launch(args, **launch_args)
        try:
            yield app, app.wait_for_window()
        finally:
            app.stop()

    # -- input -------------------------------------------------------------

    def xdotool(self, *args):
        """Runs xdotool with the given arguments against this display."""
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if result.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (" ".join(map(str, args)),
                                                            result.stderr.decode(errors="replace")))
        return result.stdout.decode(errors="replace")

    @staticmethod
    def point(target):
        """The screen point (x, y) of a point, or the centre of a control or window."""
        if hasattr(target, "centre"):
            return target.centre
        x, y = target
        return (int(round(x)), int(round(y)))

    def move(self, target):
        """Moves the pointer to a point (x, y) or to the centre of a control or window."""
        x, y = self.point(target)
        self.xdotool("mousemove", x, y)

    def click(self, target, button=1):
        """Moves to a point or control and clicks `button` (1 left, 2 middle, 3 right)."""
        x, y = self.point(target)
        self.xdotool("mousemove", x, y, "click", button)

    def drag(self, start, end, steps=10, button=1):
        """A real drag: press at `start`, `steps` pointer moves to `end`, release there."""
        x0, y0 = self.point(start)
        x1, y1 = self.point(end)
        args = ["mousemove", x0, y0, "mousedown", button]
        for i in range(1, steps + 1):
            args += ["mousemove", round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps)]
        args += ["mouseup", button]
        self.xdotool(*args)

    def type_text(self, text):
        """Types text as key presses into whatever has the keyboard focus."""
        # "--" ends xdotool's options, so text such as "-1.5" is typed too.
        self.xdotool("type", "--delay", 10, "--", text)

    def key(self, *names):
        """Presses keys by X keysym name: Return, Tab, Escape, Up, Down, space, ctrl+a..."""
        self.xdotool("key", *names)

    def key_over(self, target, *keys):
        """Moves the pointer over a window or control and presses the keys there."""
        self.move(target)
        self.key(*keys)

    def close_window(self, window_id):
        """Asks a window to close, as a window manager's close button does:
        a WM_DELETE_WINDOW message (Xvfb runs no window manager to send it)."""
        _Xlib.send_delete_window(self.display, window_id)

    # -- windows -----------------------------------------------------------

    _CHILD_LINE = re.compile(r'^\s+(0x[0-9a-fA-F]+) "(.*)": \(.*\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+'
                             r'\s+\+?(-?\d+)\+?(-?\d+)\s*$')

    def _children(self):
        result = subprocess.run(["xwininfo", "-root", "-children"], env=self.env(),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        for line in result.stdout.decode(errors="replace").splitlines():
            m = self._CHILD_LINE.match(line)
            if m:
                yield Window(m.group(1), m.group(2), int(m.group(5)), int(m.group(6)),
                             int(m.group(3)), int(m.group(4)))

    def window_ids(self):
        """The ids of all top-level windows, mapped or not."""
        return {w.id for w in self._children()}

    def _viewable(self, wid):
        result = subprocess.run(["xwininfo", "-id", wid], env=self.env(),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return b"Map State: IsViewable" in result.stdout

    def find_window(self, title):
        """The mapped top-level window whose title is exactly `title` (client
        area on screen), or None."""
        for window in self._children():
            if window.title == title and self._viewable(window.id):
                return window
        return None

    # -- screenshots -------------------------------------------------------

    def screenshot(self):
        """Grabs the whole screen as an Image."""
        result = subprocess.run(["import", "-display", self.display, "-window", "root",
                                 "-depth", "8", "ppm:-"], env=self.env(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if result.returncode != 0 or not result.stdout:
            raise AssertionError("screenshot failed: " + result.stderr.decode(errors="replace"))
        return parse_ppm(result.stdout)

    def grab(self, rect):
        """The screen inside rect (x, y, w, h) as an Image."""
        return self.screenshot().crop(*rect)

    def wait_for_stable_screen(self, rect, timeout=DEFAULT_TIMEOUT, describe=None):
        """Waits until two grabs of `rect` in a row are the same picture and returns it."""
        return poll_steady(lambda: self.grab(rect), timeout, "the screen in %r" % (rect,), describe)

    def wait_for_change(self, rect, change, timeout=DEFAULT_TIMEOUT, describe=None):
        """Calls change(), which must alter the picture in `rect`, and returns
        the new picture once it holds still: never the one from before."""
        before = self.grab(rect)
        change()

        def changed():
            picture = self.grab(rect)
            return picture if picture != before else None

        return poll_steady(changed, timeout, "the screen in %r to change" % (rect,), describe)


def module_server(screen="1600x1200x24"):
    """One Xvfb for a test module: the server, and the module's set-up and
    tear-down functions that start and stop it::

        X, setUpModule, tearDownModule = harness.module_server()

    The server object exists from import on; it answers once setUpModule ran.
    """
    server = XServer(screen)

    def set_up():
        server.start()

    return server, set_up, server.close


# ---------------------------------------------------------------------------
# A program under the server

class App:
    """A program started under an XServer, with its output captured to files."""

    def __init__(self, server, args, argv0, cwd, executable, user=None, file_size_limit=None):
        self.server = server
        self.dir = tempfile.mkdtemp(prefix="app-", dir=server.tmpdir)
        self.cwd = cwd or os.path.join(self.dir, "cwd")
        os.makedirs(self.cwd, exist_ok=True)
        if user is not None:
            # The program reaches its directory through the server's, and
            # writes the control map there.
            os.chmod(server.tmpdir, 0o711)
            os.chown(self.dir, user, user)
        self.argv = [argv0 if argv0 is not None else executable] + list(args)
        self.title = self.argv[0]
        self.control_map_path = os.path.join(self.dir, "controls.tsv")
        child_env = server.env({"QUILLO_CONTROL_MAP": self.control_map_path})
        self.stdout_path = os.path.join(self.dir, "stdout")
        self.stderr_path = os.path.join(self.dir, "stderr")
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen(self.argv, executable=executable, cwd=self.cwd, env=child_env,
                                         stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                         preexec_fn=_child_setup(user, file_size_limit))
        self.pid = self.proc.pid
        self.seen_windows = set()
        self.first_window = None  # the id of the first window found: the one a sanitized stop closes
        self.sanitizer_checked = False

    # -- process -----------------------------------------------------------

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit code (negative: killed by signal)."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("program still running after %.1f s\n%s" % (timeout, self.describe()))

    def stop(self):
        """Stops the program by its PID (SIGTERM, then SIGKILL) and returns its exit status.

        Also waits until the X server has destroyed the windows found through
        this App, so that a program started next never finds them.

        Against a sanitizer build the program still running is first asked to
        close the first window found through this App, and must then exit by
        itself with status 0; then, and whenever it had ended by itself, a
        sanitizer's report on its standard error fails the stop (once per
        program).
        """
        asked_to_close = SANITIZED and self.running() and self.first_window is not None \
            and self.server.proc is not None
        exited_when_asked = False
        if asked_to_close:
            self.server.close_window(self.first_window)
            try:
                self.proc.wait(EXIT_TIMEOUT)
                exited_when_asked = True
            except subprocess.TimeoutExpired:
                pass
        status = _stop_process(self.proc)
        if self.seen_windows and self.server.proc is not None:
            poll(lambda: not (self.seen_windows & self.server.window_ids()), 10.0,
                 "the windows of a stopped program to go")
            self.seen_windows.clear()
        if SANITIZED and not self.sanitizer_checked:
            self.sanitizer_checked = True
            self._check_sanitizer_report(status, asked_to_close, exited_when_asked)
        return status

    def _check_sanitizer_report(self, status, asked_to_close, exited_when_asked):
        report = _SANITIZER_REPORT.search(self.stderr())
        if report:
            raise AssertionError("sanitizer report from %r:\n%s" % (self.argv, self.stderr()[report.start():][:20000]))
        if asked_to_close and not exited_when_asked:
            raise AssertionError("still running %.0f s after its window was closed, so its leaks went unchecked\n%s"
                                 % (EXIT_TIMEOUT, self.describe()))
        if asked_to_close and status != 0:
            raise AssertionError("exit status %s after its window was closed\n%s" % (status, self.describe()))

    def cpu_seconds(self):
        """Processor time used so far, user plus system, in seconds (from /proc/<pid>/stat)."""
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def stdout(self):
        with open(self.stdout_path, errors="replace") as f:
            return f.read()

    def stderr(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def describe(self):
        """What the program did so far, for failure messages."""
        state = "running" if self.running() else "exited with %s" % self.proc.returncode
        parts = ["program %r (pid %d) %s" % (self.argv, self.pid, state),
                 "--- stdout ---", self.stdout()[-4000:], "--- stderr ---", self.stderr()[-4000:],
                 "--- control map ---"]
        parts += ["\t".join(map(str, c)) for c in self.controls()]
        return "\n".join(parts)

    def _alive_or_fail(self):
        if not self.running():
            raise AssertionError("program ended unexpectedly\n" + self.describe())

    def poll(self, probe, timeout=DEFAULT_TIMEOUT, message="condition"):
        """`poll` with this program's output in the failure message."""
        return poll(probe, timeout, message, self.describe)

    # -- windows -----------------------------------------------------------

    def wait_for_window(self, title=None, timeout=DEFAULT_TIMEOUT):
        """Waits until a mapped top-level window titled `title` (default: the view's) exists."""
        title = self.title if title is None else title

        def probe():
            self._alive_or_fail()
            return self.server.find_window(title)

        window = self.poll(probe, timeout, "a window titled %r" % title)
        self.seen_windows.add(window.id)
        if self.first_window is None:
            self.first_window = window.id
        return window

    # -- control map -------------------------------------------------------

    def controls(self, window=None, kind=None, label=None):
        """The controls of the current control map, filtered by whatever is given."""
        return [c for c in read_control_map(self.control_map_path)
                if (window is None or c.window == window) and (kind is None or c.kind == kind)
                and (label is None or c.label == label)]

    def _find(self, window, kind, label, nth):
        matches = self.controls(window, kind, label)
        return matches[nth] if len(matches) > nth else None

    def control(self, window, kind, label, nth=0):
        """The nth control (0-based, in map order) matching window, kind and label."""
        found = self._find(window, kind, label, nth)
        if found is None:
            raise AssertionError("no control #%d %s %r in %r\n%s" % (nth, kind, label, window, self.describe()))
        return found

    def wait_for_control(self, window, kind, label, nth=0, timeout=DEFAULT_TIMEOUT):
        """Waits until the control exists in the map and returns it."""

        def probe():
            self._alive_or_fail()
            return self._find(window, kind, label, nth)

        return self.poll(probe, timeout, "%s %r #%d in %r" % (kind, label, nth, window))

    def wait_for_text(self, window, kind, label, expected, nth=0, timeout=DEFAULT_TIMEOUT):
        """Waits until the control's shown text equals `expected` (or satisfies it, if
        callable) and returns the control."""
        check = expected if callable(expected) else (lambda text: text == expected)

        def probe():
            self._alive_or_fail()
            found = self._find(window, kind, label, nth)
            return found if found is not None and check(found.text) else None

        return self.poll(probe, timeout, "%s %r #%d in %r to show %r" % (kind, label, nth, window, expected))


if __name__ == "__main__":
    sys.exit("harness.py is a library for the tests in this directory")
