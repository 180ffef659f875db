"""The accessibility tree of a program, read over AT-SPI as a screen reader reads it."""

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
