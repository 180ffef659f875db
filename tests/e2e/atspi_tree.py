"""The accessibility tree of a program, read over AT-SPI as a screen reader reads it."""

import time

import pyatspi
from gi.repository import Atspi


def application(name):
    """The running program called `name` on the bus, asked afresh every time rather than
    trusted to what its events have told; None while it is not there."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def descendants(root):
    """`root` and every object under it, depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        for i in reversed(range(node.childCount)):
            child = node.getChildAtIndex(i)
            if child is not None:
                stack.append(child)


class Failure(Exception):
    """A promise of the program's that did not hold."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, program, seconds, pause=0.1):
    """Polls `probe` until it returns something true and returns that; fails after
    `seconds`, or at once when `program` (a Popen, or None) has ended."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # an object went away between two calls, or the bus was slow
            value = None
        if value:
            return value
        if program is not None:
            check(program.poll() is None, f"the program ended (status {program.returncode}) "
                  f"while waiting for {what}")
        check(time.monotonic() < deadline, f"no {what} after {seconds} s")
        time.sleep(pause)
