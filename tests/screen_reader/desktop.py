# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop for one test: a virtual X screen, a D-Bus session bus with
the accessibility bus behind it, and Zoravin started on them, listened to
through AT-SPI the way a screen reader listens.

Nothing of the user's own desktop is used: the screen, both buses, the home,
settings and runtime folders are the test's own and go away with it."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# CTest's code for a test that cannot run here (SKIP_RETURN_CODE).
SKIP = 77

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Skip(Exception):
    """A tool the test needs is not installed."""


class Failure(Exception):
    """What the screen reader heard is not what it should have."""


def require_tools():
    """Raises Skip naming every missing tool; returns the Atspi and GLib modules."""
    missing = [tool for tool in ("Xvfb", "setxkbmap", "openbox", "dbus-daemon", "xdotool")
               if shutil.which(tool) is None]
    if not os.access(AT_SPI_BUS_LAUNCHER, os.X_OK):
        missing.append(AT_SPI_BUS_LAUNCHER + " (at-spi2-core)")
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
    except (ImportError, ValueError) as error:
        missing.append("python3-gi with gir1.2-atspi-2.0 for %s (%s)" % (sys.executable, error))
        Atspi = GLib = None
    if missing:
        raise Skip("missing: " + ", ".join(missing))
    return Atspi, GLib


def _write_wildcard_cookie(path):
    """An X authority file whose one cookie is good for any display number, so
    that the server can pick a free display itself (-displayfd)."""
    cookie = os.urandom(16)
    name = b"MIT-MAGIC-COOKIE-1"

    def counted(data):
        return len(data).to_bytes(2, "big") + data

    # Family 0xFFFF (FamilyWild) with an empty display number matches every display.
    entry = b"\xff\xff" + counted(b"") + counted(b"") + counted(name) + counted(cookie)
    with open(path, "wb") as file:
        file.write(entry)
    os.chmod(path, 0o600)


class Desktop:
    """The screen and the buses; a context manager that tears them down."""

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        self.processes = []
        self.folder = None
        self.env = None

    def __enter__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="zoravin-screen-reader-")
        root = self.folder.name
        env = {
            key: value
            for key, value in os.environ.items()
            if not key.startswith(("DBUS_", "AT_SPI", "QT_", "XDG_", "WAYLAND", "DISPLAY"))
            and key not in ("XAUTHORITY", "SESSION_MANAGER", "HOME")
        }
        for name in ("home", "config", "data", "cache", "runtime", "work"):
            os.mkdir(os.path.join(root, name), 0o700)
        env.update(
            HOME=os.path.join(root, "home"),
            XDG_CONFIG_HOME=os.path.join(root, "config"),
            XDG_DATA_HOME=os.path.join(root, "data"),
            XDG_CACHE_HOME=os.path.join(root, "cache"),
            XDG_RUNTIME_DIR=os.path.join(root, "runtime"),
            XAUTHORITY=os.path.join(root, "Xauthority"),
            LANG="C.UTF-8",
        )
        _write_wildcard_cookie(env["XAUTHORITY"])
        self.env = env
        try:
            self._start_screen()
            self._start_session_bus()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start_screen(self):
        read_end, write_end = os.pipe()
        width, height = self.size
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-auth", self.env["XAUTHORITY"], "-noreset"],
            env=self.env, pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(server)
        os.close(write_end)
        number = _read_line(read_end, 30, "Xvfb to tell its display")
        self.env["DISPLAY"] = ":" + number

    def _start_session_bus(self):
        read_end, write_end = os.pipe()
        # The bus starts the accessibility bus launcher on demand, with the
        # display this test made.
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             "--print-address=%d" % write_end],
            env=self.env, pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(bus)
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(read_end, 30, "the session bus")

    def start(self, command, cwd=None, extra_env=None, log_name="program.log"):
        """Starts a process on this desktop; it is ended with the desktop."""
        env = dict(self.env)
        env.update(extra_env or {})
        log = open(os.path.join(self.folder.name, log_name), "wb")
        process = subprocess.Popen(command, cwd=cwd or os.path.join(self.folder.name, "work"),
                                   env=env, stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        log.close()
        # Later processes end first: the program before the buses and the screen.
        self.processes.append(process)
        return process

    def log(self, log_name="program.log"):
        try:
            with open(os.path.join(self.folder.name, log_name), "rb") as file:
                return file.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            _end(process)
        self.processes.clear()
        if self.folder is not None:
            self.folder.cleanup()
            self.folder = None
        return False


def _read_line(fd, timeout, what):
    """The first line written to pipe `fd`, waited for at most `timeout` seconds."""
    import select

    data = b""
    deadline = time.monotonic() + timeout
    try:
        while b"\n" not in data:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise Failure("timed out waiting for " + what)
            chunk = os.read(fd, 256)
            if not chunk:
                raise Failure("no answer from " + what)
            data += chunk
    finally:
        os.close(fd)
    return data.split(b"\n", 1)[0].decode().strip()


def _end(process):
    try:
        # Each process started here leads a process group of its own: what it
        # started in turn (the accessibility bus and its registry) ends with it.
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=10)
    except ProcessLookupError:
        process.poll()
    except subprocess.TimeoutExpired:
        try:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait(timeout=10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
