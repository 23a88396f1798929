# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader hears: AT-SPI events recorded as they come, and the
keyboard it types with."""

import subprocess
import time

from desktop import Failure

# The events a screen reader speaks from: focus, names changing, notices
# shown, windows coming to the front.
EVENT_TYPES = (
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "window:activate",
)


class Heard:
    """One event, with what its object said when it came."""

    def __init__(self, kind, detail, name, role, description, source):
        self.kind = kind
        self.source = source
        self.detail = detail
        self.name = name
        self.role = role
        self.description = description

    def is_focus(self):
        return self.kind == "object:state-changed:focused" and self.detail == 1

    def __repr__(self):
        return "%s(%d) %s «%s»%s" % (self.kind, self.detail, self.role, self.name,
                                     " [%s]" % self.description if self.description else "")


class Listener:
    """Records the program's AT-SPI events; every wait has a deadline."""

    def __init__(self, atspi, glib, program, verbose=False):
        self.atspi = atspi
        self.context = glib.MainContext.default()
        self.program = program
        self.verbose = verbose
        self.heard = []
        self.seen = 0  # events before this index were looked at by earlier waits
        self.listener = atspi.EventListener.new(self._on_event)
        for kind in EVENT_TYPES:
            self.listener.register(kind)

    def _on_event(self, event):
        source = event.source
        try:
            name = source.get_name() or ""
            role = source.get_role_name() or ""
            description = source.get_description() or ""
        except Exception:  # an object gone by now still counts as heard, unnamed
            name = role = description = ""
        heard = Heard(event.type, event.detail1, name, role, description, source)
        self.heard.append(heard)
        if self.verbose:
            print("  heard:", heard, flush=True)

    def pump(self, seconds):
        """Lets events come in for a while."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not self.context.iteration(False):
                time.sleep(0.01)

    def check_running(self):
        if self.program.poll() is not None:
            raise Failure("the program ended (exit code %s)" % self.program.returncode)

    def mark(self):
        """Where the events heard from now on start, for wait_for(since=...)."""
        return len(self.heard)

    def wait_for(self, what, test, timeout=20, since=None):
        """The first event from here on (or from mark `since`) for which `test`
        holds; later waits look only at events after it."""
        if since is not None:
            self.seen = since
        deadline = time.monotonic() + timeout
        while True:
            while self.seen < len(self.heard):
                heard = self.heard[self.seen]
                self.seen += 1
                if test(heard):
                    return heard
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for %s; heard since: %s" % (
                    what, self.heard[-12:]))
            self.check_running()
            if not self.context.iteration(False):
                time.sleep(0.01)

    def wait_until(self, what, condition, timeout=20):
        """Waits until `condition()` is true, events coming in meanwhile."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            self.check_running()
            if not self.context.iteration(False):
                time.sleep(0.02)

    def next_focus(self, what, timeout=20):
        return self.wait_for(what, Heard.is_focus, timeout)

    def focus_named(self, name, what=None, passing=(), timeout=20):
        """Waits for the focus to come to an object called `name`; fails when
        the focus first lands anywhere else but on the objects named in `passing`
        (where the focus rightly rests on the way, as a closing menu's button)."""
        while True:
            heard = self.next_focus(what or "focus on «%s»" % name, timeout)
            if heard.name not in passing:
                break
        if heard.name != name:
            raise Failure("%s: the focus event names %s, not «%s»" % (
                what or "focus", heard, name))
        return heard

    def close(self):
        for kind in EVENT_TYPES:
            self.listener.deregister(kind)


def keys(env, *names):
    """Presses keys the way a user does, through the X server's test extension,
    into the window that has the keyboard focus."""
    subprocess.run(["xdotool", "key", "--delay", "40", *names], env=env,
                   check=True, timeout=30)


def type_text(env, text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], env=env, check=True, timeout=30)
