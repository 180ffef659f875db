#!/usr/bin/python3
"""The teacher's window on a results folder whose share never answers, as a hard network
mount does when its server is down: every look at the folder blocks in the kernel.

Starts the real testron-teacher on such a folder and checks that its window keeps
answering: a screen reader still reads it over AT-SPI, a page picked over AT-SPI is painted,
the line that says the folder does not answer and what to do comes up, and Cancel stops the
reading. Then the window closes as a window manager's close box asks, within a bound; a
second start ends on SIGTERM within a bound.

Runs inside a virtual X server (with_xvfb.sh) and a session bus of its own
(dbus-run-session). Root only, with /dev/fuse: skipped (status 77) otherwise.

    teacher_share_hang.py <testron-teacher> <hang_share.py> <close_window> <screenshot folder>

Every wait polls with a deadline, so a window that freezes fails the test instead of
stalling it."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

import atspi_tree
from atspi_tree import Failure, check

TEACHER, HANG_SHARE, CLOSE_WINDOW, SHOTS = sys.argv[1:5]
TITLE = "Тестрон — учителю"
WAIT = 30  # seconds for anything the window does on its own, on a busy machine too
STALL = 10  # seconds the window waits on a reading that does not move before it says so
CLOSING = 15  # seconds a window on a hung share may take to end when asked
SKIP = 77

program = None



def wait_for(what, probe, seconds=WAIT):
    return atspi_tree.wait_for(what, probe, program, seconds)


def find(role, name=None, shown=False):
    app = atspi_tree.application("testron-teacher")
    for node in atspi_tree.descendants(app) if app else []:
        if node.getRoleName() == role and (name is None or node.name == name) and \
                (not shown or showing(node)):
            return node
    return None


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def showing(node):
    return {"showing", "visible"} <= states(node)


def open_page(index):
    tabs = wait_for("the pages", lambda: find("page tab list"))
    tabs.getChildAtIndex(index).queryAction().doAction(0)


def alert_text():
    """The window's message line, as a screen reader is told it; None while it is hidden."""
    line = find("notification", shown=True)
    return line.name if line else None


def pixels(window, name):
    """The window as the X server shows it: a window whose thread is stuck is not painted."""
    path = os.path.join(SHOTS, name)
    subprocess.run(["import", "-window", window, "-depth", "8", f"PNG24:{path}"], check=True)
    return subprocess.run(["convert", path, "rgb:-"], check=True, capture_output=True).stdout


def mount_hung_share(work):
    share = os.path.join(work, "share")
    ready = os.path.join(work, "mounted")
    os.mkdir(share)
    server = subprocess.Popen([sys.executable, HANG_SHARE, share, ready])
    deadline = time.monotonic() + 5
    while not os.path.exists(ready) and server.poll() is None and time.monotonic() < deadline:
        time.sleep(0.1)
    if not os.path.exists(ready):
        server.kill()
        server.wait()
        return None, share
    return server, share


def start(folder, work):
    global program
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_CACHE_HOME=os.path.join(work, "cache"))
    program = subprocess.Popen([TEACHER, folder], env=env)
    wait_for("the window over AT-SPI", lambda: find("table", "Таблица класса"))
    return subprocess.run(["xdotool", "search", "--sync", "--name", f"^{TITLE}$"], check=True,
                          capture_output=True, text=True, timeout=WAIT).stdout.split()[0]


def ended_within(seconds):
    try:
        return program.wait(seconds)
    except subprocess.TimeoutExpired:
        raise Failure(f"the window did not end within {seconds} s") from None


def stalled(folder):
    """Waits for the line that says the folder does not answer, and checks it says what to do."""
    said = wait_for("the line that says the share does not answer",
                    lambda: (alert_text() or "").find("не отвечает") >= 0 and alert_text(),
                    STALL + WAIT)
    check(folder in said and "«Отмена»" in said, f"the line says: {said}")
    check(find("progress bar", "Чтение записей", shown=True) is not None,
          "no progress bar shown while the reading waits")


def answers_while_stalled(folder, work):
    window = start(folder, work)
    stalled(folder)

    # A page picked over AT-SPI is selected and painted: the window's thread is free.
    before = pixels(window, "teacher-share-hang.png")
    open_page(3)
    wait_for("the test check's page", lambda: find("push button", "Выбрать папку теста…", True))
    wait_for("the page painted", lambda: pixels(window, "teacher-share-hang-page.png") != before)
    open_page(0)
    wait_for("the class page again", lambda: find("table", "Таблица класса", True))

    cancel = wait_for("the Cancel button", lambda: find("push button", "Отменить чтение", True))
    cancel.queryAction().doAction(0)
    wait_for("the reading stopped", lambda: (alert_text() or "").startswith("Чтение остановлено"))
    wait_for("the progress row hidden",
             lambda: find("progress bar", "Чтение записей", shown=True) is None)

    # Closed as a window manager's close box closes it, with its reading thread still stuck.
    subprocess.run([CLOSE_WINDOW, window], check=True, timeout=WAIT)
    status = ended_within(CLOSING)
    check(status == 0, f"the window closed with status {status}")


def ends_on_sigterm(folder, work):
    start(folder, work)
    stalled(folder)
    program.send_signal(signal.SIGTERM)
    status = ended_within(CLOSING)
    check(status == -signal.SIGTERM, f"after SIGTERM: status {status}")


def main():
    if os.geteuid() != 0 or not os.path.exists("/dev/fuse"):
        print("SKIP: needs root and /dev/fuse to mount a share that does not answer")
        return SKIP
    work = tempfile.mkdtemp()
    server = None
    share = os.path.join(work, "share")
    try:
        server, share = mount_hung_share(work)
        if server is None:
            print("SKIP: a FUSE file system cannot be mounted here")
            return SKIP
        os.makedirs(SHOTS, exist_ok=True)
        folder = os.path.join(share, "7а")
        answers_while_stalled(folder, work)
        ends_on_sigterm(folder, work)
        print("teacher_share_hang: the window answers on a share that hangs, and closes")
        return 0
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        if server is not None:
            # Closing the device fails whatever still waits on the share.
            server.kill()
            server.wait()
        subprocess.run(["umount", "-l", share], stderr=subprocess.DEVNULL, check=False)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"teacher_share_hang: FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
