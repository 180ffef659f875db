#!/usr/bin/python3
"""Listens on the accessibility bus as a screen reader does, while accessibility.py drives
the program: registers for every key (so the program's bridge sends each key event to the
registry and re-sends it, as it does under a screen reader) and writes each notification
that appears, one line each, to the file given:

    atspi_listener.py <file>

Writes "ready" first, once both listeners are registered. Runs until it is terminated.
"""

import sys

import pyatspi

OUT = open(sys.argv[1], "w", encoding="utf-8", buffering=1)


def on_key(event):
    return False  # heard, never consumed: the key goes on to the program


def on_showing(event):
    try:
        if event.detail1 and event.source.getRoleName() == "notification":
            # The same line says each new text: ask for its name now, not a cached one.
            event.source.clear_cache()
            OUT.write(f"{event.source.name}\n")
    except Exception:  # the object went away: nothing to say
        pass


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
pyatspi.Registry.registerKeystrokeListener(
    on_key, mask=pyatspi.allModifiers(),
    kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT), synchronous=True,
    preemptive=True)
OUT.write("ready\n")
pyatspi.Registry.start()
