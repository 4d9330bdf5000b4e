"""A real X server for the desktop tests, and a person at its keyboard and mouse.

    with XSession() as x:                        # Xvfb on a free display, openbox on it
        app = x.start_program(digitrove, ["--data-dir", folder, "--today", "2026-12-11"])
        menu = app.wait_window(title="Digitrove", size=(640, 458))
        app.click(menu, 320, 200)                # a position in the window's client area
        entry = app.wait_window(title="Digitrove", exclude={menu})
        app.type_text(entry, "381")              # real key events through XTEST
        app.press_keys(entry, "Return")
        x.close_window(entry)                    # the window manager's close button
        status = app.wait_exit()

XSession starts its own Xvfb (the server picks a free display number and
reports it through -displayfd) and openbox, waits until the window manager
answers, and stops both when the block ends, also after a failure. Every tool
it needs must be installed (tools/install-deps installs them); a missing one is
an error that names it, never a silent skip.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

TOOLS = ("Xvfb", "openbox", "xdotool", "wmctrl", "xprop", "xwininfo", "import")


class HarnessError(RuntimeError):
    pass


def require_tools():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        raise HarnessError(
            "the desktop tests need a real X server and a window manager, but these tools are missing: "
            + ", ".join(missing)
            + " (install the Debian packages xvfb openbox xdotool wmctrl x11-utils imagemagick; tools/install-deps does)"
        )


def wait_until(condition, timeout, what, interval=0.05):
    """Polls condition() until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def _stop(process, grace=5.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Geometry:
    """A window's client area in root coordinates."""

    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    @property
    def size(self):
        return (self.width, self.height)

    def __repr__(self):
        return "Geometry(%d, %d, %d x %d)" % (self.x, self.y, self.width, self.height)


class XSession:
    """Xvfb and openbox for the length of a with-block."""

    def __init__(self, width=1024, height=768, startup_timeout=20.0):
        self.width, self.height = width, height
        self.startup_timeout = startup_timeout
        self.display = None
        self._xvfb = None
        self._wm = None
        self._programs = []
        # The program's settings go to a folder of the session's own, never the user's.
        self._config = tempfile.mkdtemp(prefix="digitrove-x11-config-")

    # -- the server --

    def __enter__(self):
        require_tools()
        try:
            self._start_server()
            self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def _start_server(self):
        read_end, write_end = os.pipe()
        try:
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (self.width, self.height),
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            os.close(write_end)
            write_end = None
            text = b""
            deadline = time.monotonic() + self.startup_timeout
            while not text.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(0.0, remaining))
                if not ready:
                    raise HarnessError("Xvfb did not report its display within %.0f s" % self.startup_timeout)
                chunk = os.read(read_end, 64)
                if not chunk:
                    error = self._xvfb.stderr.read().decode(errors="replace") if self._xvfb.poll() is not None else ""
                    raise HarnessError("Xvfb ended before it reported a display: " + error.strip())
                text += chunk
            self.display = ":" + text.decode().strip()
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    def _start_window_manager(self):
        self._wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def answers():
            if self._wm.poll() is not None:
                raise HarnessError("openbox ended at start-up with status %d" % self._wm.returncode)
            return subprocess.run(["wmctrl", "-m"], env=self.env(), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0

        wait_until(answers, self.startup_timeout, "the window manager to answer (wmctrl -m)")

    def stop(self):
        for program in self._programs:
            program.stop()
        _stop(self._wm)
        _stop(self._xvfb)
        if self._xvfb is not None and self._xvfb.stderr:
            self._xvfb.stderr.close()
        shutil.rmtree(self._config, ignore_errors=True)

    def env(self, extra=None):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)  # the real X server, not the offscreen platform
        env["XDG_CONFIG_HOME"] = self._config
        if extra:
            env.update(extra)
        return env

    def run(self, *args, check=True):
        """Runs an X tool on this display and returns its output."""
        result = subprocess.run(list(args), env=self.env(), capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise HarnessError("%s failed (%d): %s" % (" ".join(args), result.returncode, result.stderr.strip()))
        return result.stdout

    # -- programs --

    def start_program(self, path, args=(), extra_env=None):
        program = Program(self, path, list(args), extra_env)
        self._programs.append(program)
        return program

    # -- windows --

    def geometry(self, window):
        """The client area of the window, in root coordinates."""
        text = self.run("xwininfo", "-id", str(window))
        values = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("width", "Width"), ("height", "Height")):
            match = re.search(r"^\s*%s:\s*(-?\d+)" % re.escape(label), text, re.M)
            if not match:
                raise HarnessError("xwininfo gave no %s for window %s" % (label, window))
            values[key] = int(match.group(1))
        return Geometry(values["x"], values["y"], values["width"], values["height"])

    def is_viewable(self, window):
        text = self.run("xwininfo", "-id", str(window), check=False)
        return "IsViewable" in text

    def allowed_actions(self, window):
        """The window manager's _NET_WM_ALLOWED_ACTIONS of the window, as short names (CLOSE, MAXIMIZE_HORZ...)."""
        text = self.run("xprop", "-id", str(window), "_NET_WM_ALLOWED_ACTIONS")
        return set(re.findall(r"_NET_WM_ACTION_(\w+)", text))

    def window_state(self, window):
        text = self.run("xprop", "-id", str(window), "_NET_WM_STATE")
        return set(re.findall(r"_NET_WM_STATE_(\w+)", text))

    def close_window(self, window):
        """Closes the window as its close button does: through the window manager."""
        self.run("wmctrl", "-i", "-c", hex(int(window)))

    def active_window(self):
        out = self.run("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out.isdigit() else None

    def screenshot(self, rect=None, save_as=None):
        """The screen (or a rectangle of it) as rows of (r, g, b) tuples, taken with ImageMagick's
        import (xwd -root leaves the program's dialogs black on Xvfb); save_as also keeps a PNG."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env(),
                              capture_output=True, check=True, timeout=30).stdout
        if save_as:
            subprocess.run(["convert", "ppm:-", save_as], input=data, check=True, timeout=30)
        return Screenshot(data).crop(rect)


class Program:
    """A program under the session's X server, and what a person does to its windows."""

    def __init__(self, session, path, args, extra_env):
        self.session = session
        self.process = subprocess.Popen([path] + args, env=session.env(extra_env),
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.stdout = self.stderr = ""

    @property
    def pid(self):
        return self.process.pid

    def alive(self):
        return self.process.poll() is None

    def windows(self, title=None, window_class=None):
        """The program's viewable top-level windows, optionally by title or class (regular expressions)."""
        args = ["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)]
        if title is not None:
            args += ["--name", title]
        elif window_class is not None:
            args += ["--class", window_class]
        else:
            args += ["--name", "."]
        out = self.session.run(*args, check=False)
        return [int(line) for line in out.split() if line.isdigit()]

    def wait_window(self, title=None, window_class=None, size=None, exclude=(), timeout=20.0):
        """Waits until a viewable window of the program matches (title and class are regular
        expressions, size the client size) and is not one of `exclude`; returns its id."""

        def found():
            if not self.alive():
                raise HarnessError("the program ended (status %s) while a window was awaited: %s"
                                   % (self.process.returncode, self.output()))
            for window in self.windows(title, window_class):
                if window in exclude or not self.session.is_viewable(window):
                    continue
                if size is not None:
                    try:
                        if self.session.geometry(window).size != tuple(size):
                            continue
                    except HarnessError:  # gone meanwhile (a splash)
                        continue
                return window
            return None

        return wait_until(found, timeout, "a window (title %r, class %r, size %r)" % (title, window_class, size))

    def wait_gone(self, window, timeout=20.0):
        wait_until(lambda: window not in self.windows() or not self.alive(), timeout,
                   "window %s to go away" % window)

    def click(self, window, x, y, button=1):
        """Moves the pointer to (x, y) of the window's client area and clicks."""
        try:
            g = self.session.geometry(window)
        except HarnessError:
            if not self.alive():
                raise HarnessError("the program ended (status %s): %s" % (self.process.returncode, self.output()))
            raise
        self.session.run("xdotool", "mousemove", "--sync", str(g.x + x), str(g.y + y))
        self.session.run("xdotool", "click", str(button))

    def activate(self, window):
        self.session.run("xdotool", "windowactivate", "--sync", str(window), check=False)
        wait_until(lambda: self.session.active_window() == window, 10.0, "window %s to be active" % window)

    def type_text(self, window, text, delay_ms=30):
        """Types the text with real key events into the focused control of the window."""
        self.activate(window)
        self.session.run("xdotool", "type", "--delay", str(delay_ms), text)

    def press_keys(self, window, *keys):
        """Presses keys by their X names (Return, Tab, BackSpace, Delete, Home, ctrl+a...), one after another."""
        self.activate(window)
        for key in keys:
            self.session.run("xdotool", "key", "--delay", "30", key)

    def wait_exit(self, timeout=20.0):
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError("the program did not end within %.0f s" % timeout)
        self.output()
        return self.process.returncode

    def output(self):
        if self.process.poll() is not None and not (self.stdout or self.stderr):
            self.stdout, self.stderr = self.process.communicate()
        return (self.stdout + self.stderr).strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output()


class Screenshot:
    """The pixels of a binary PPM (P6, 8 bits per channel)."""

    def __init__(self, data):
        fields = []
        pos = 0
        while len(fields) < 4:  # magic, width, height, maximum value; comments start with '#'
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise HarnessError("unexpected screenshot format %r" % fields)
        self.width, self.height = int(fields[1]), int(fields[2])
        self._pixels = data[pos + 1:pos + 1 + 3 * self.width * self.height]
        self.rows = None

    def crop(self, rect):
        x0, y0, w, h = (0, 0, self.width, self.height) if rect is None else (rect.x, rect.y, rect.width, rect.height)
        x0, y0 = max(0, x0), max(0, y0)
        w, h = min(w, self.width - x0), min(h, self.height - y0)
        self.rows = []
        for y in range(y0, y0 + h):
            line = self._pixels[3 * (y * self.width + x0): 3 * (y * self.width + x0 + w)]
            self.rows.append([tuple(line[i:i + 3]) for i in range(0, len(line), 3)])
        return self

    def distinct_colours(self):
        return len({pixel for row in self.rows for pixel in row})
