#!/usr/bin/python3
"""How long testron-teacher takes to show a folder of records, against testron-results on
the same folder in the same run: wall time from the window's start until its class table,
read over AT-SPI as a screen reader reads it, holds every run; and the window's peak
memory. Three rounds each, the files in the page cache.

Runs inside a virtual X server and a session bus of its own:

    env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS tests/e2e/with_xvfb.sh \\
        dbus-run-session -- /usr/bin/python3 bench/teacher_open.py BUILD FOLDER

BUILD holds teacher/testron-teacher and tools/testron-results (build/release);
FOLDER holds the records (bench/make-records, or any results folder). The figures in
docs/performance.md came from records written by tests/e2e/lesson_records.py's record()
with json.dump, no indentation."""

import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi

BUILD, FOLDER = sys.argv[1:3]
TEACHER = os.path.join(BUILD, "teacher", "testron-teacher")
RESULTS = os.path.join(BUILD, "tools", "testron-results")
LIMIT = 120  # seconds


def table():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != "testron-teacher":
            continue
        app.set_cache_mask(Atspi.Cache.NONE)
        stack = [app]
        while stack:
            node = stack.pop()
            if node.getRoleName() == "table" and node.name == "Таблица класса":
                return node
            stack.extend(c for c in (node.getChildAtIndex(j) for j in range(node.childCount)) if c)
    return None


def poll(probe):
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        try:
            value = probe()
        except Exception:  # the window's objects are still being made
            value = None
        if value:
            return value
        time.sleep(0.02)
    sys.exit(f"teacher_open: nothing after {LIMIT} s")


def runs_counted():
    """The runs testron-results counts: the records less the copies."""
    head = subprocess.run([RESULTS, FOLDER], capture_output=True, text=True).stdout
    found = re.search(r"Записей: (\d+), нельзя доверять: (\d+), копий: (\d+)", head)
    return int(found.group(1))


def window_round(env, runs):
    start = time.monotonic()
    program = subprocess.Popen([TEACHER, FOLDER], env=env)
    try:
        shown = poll(table)
        poll(lambda: shown.queryTable().nRows == runs)
        took = time.monotonic() - start
        with open(f"/proc/{program.pid}/status") as status:
            peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM"))
        return took, peak
    finally:
        program.terminate()
        program.wait()


def results_round():
    start = time.monotonic()
    subprocess.run([RESULTS, FOLDER], stdout=subprocess.DEVNULL, check=False)
    return time.monotonic() - start


def main():
    runs = runs_counted()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=tempfile.mkdtemp())
    for n in range(3):
        took, peak = window_round(env, runs)
        print(f"round {n + 1}: testron-teacher shows {runs} runs after {took:.2f} s "
              f"(peak {peak / 1024:.0f} MB); testron-results {results_round():.2f} s")


if __name__ == "__main__":
    main()
