#!/usr/bin/python3
"""What a screen reader and a keyboard user meet in the real program.

Walks the program's accessibility tree over AT-SPI, as a screen reader does, and drives
the program with real key presses: the splash and the name dialog, a refused name, the
test window's roles, names and values, keys held down on the navigation buttons, the
focus when a navigation button greys out, and the results screen read with Tab. A second
process (atspi_listener.py) listens to every key and every notification throughout, as a
screen reader does: taps must still count, and what the program speaks away from the
focus (the refusal, each new question) is checked in what it heard.

Runs inside a virtual X server (with_xvfb.sh) and a session bus of its own
(dbus-run-session), which starts the accessibility bus when the program asks for it:

    accessibility.py <testron> <sample data folder> <close_window> <screenshot folder>

Every wait polls with a deadline, so a program that hangs fails the test instead of
stalling it. Needs Debian's python3 with python3-pyatspi, at-spi2-core and xdotool.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

import atspi_tree
from atspi_tree import Failure, check

TESTRON, DATA, CLOSE_WINDOW, SHOTS = sys.argv[1:5]
LISTENER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_listener.py")

LONG_NAME = "Кириллова-Голенищева-Рождественская Анастасия-Виктория Александровна"
NO_NAME = "Без имени тест не начнётся: введите фамилию и имя."
WAIT = 15  # seconds for anything the program does on its own
HOLD = 2  # seconds a key is held down

program = None
heard_file = None  # what the listener heard: a notification's text a line



def wait_for(what, probe, seconds=WAIT):
    return atspi_tree.wait_for(what, probe, program, seconds, pause=0.05)


# The accessibility tree, read as a screen reader reads it.

def application():
    return atspi_tree.application("testron")


descendants = atspi_tree.descendants


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def showing(node):
    return {"showing", "visible"} <= states(node)


def find(role, name=None, root=None):
    """The first showing object of `role` (and `name`), or None."""
    for node in descendants(root or application()):
        if node.getRoleName() == role and (name is None or node.name == name) and showing(node):
            return node
    return None


def window(name):
    app = application()
    for i in range(app.childCount if app else 0):
        child = app.getChildAtIndex(i)
        if child is not None and child.name == name and showing(child):
            return child
    return None


def focused():
    for node in descendants(application()):
        if "focused" in states(node) and node.getRoleName() not in ("filler", "application"):
            return node
    return None


def focus_is(role, name):
    node = focused()
    return node is not None and node.getRoleName() == role and node.name == name


def describe_tree():
    lines = []
    app = application()
    if app is None:
        return "(no application on the accessibility bus)"
    for node in descendants(app):
        try:
            depth, parent = 0, node.parent
            while parent is not None and parent != app:
                depth, parent = depth + 1, parent.parent
            lines.append("  " * depth + f"{node.getRoleName()} {node.name!r} "
                         f"{sorted(states(node) & {'focused', 'showing', 'enabled', 'checked'})}")
        except Exception:
            pass
    return "\n".join(lines)


def heard():
    with open(heard_file, encoding="utf-8") as lines:
        return [line.rstrip("\n") for line in lines]


def heard_said(text):
    return lambda: text in heard()


def checked_answers():
    return [n.name for n in descendants(application())
            if n.getRoleName() == "radio button" and "checked" in states(n)]


# Keys, as a keyboard sends them.

def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def hold(name, seconds=HOLD):
    subprocess.run(["xdotool", "keydown", name], check=True)
    time.sleep(seconds)
    subprocess.run(["xdotool", "keyup", name], check=True)


def question_text():
    box = find("text", "Вопрос")
    text = box.queryText()
    return text.getText(0, text.characterCount)


def press_for_new_question(button, before):
    """Presses `button` as a screen reader's user does; waits for another question."""
    button.queryAction().doAction(0)
    return wait_for("the next question", lambda: (t := question_text()) != before and t)


def enabled(name):
    return "enabled" in states(find("push button", name))


# The steps.

def splash_heard_while_it_waits(title, work, env):
    """Without a settings file the splash is alone on screen for its four seconds: a reader
    must hear the test's title then, not only once a dialog keeps the program listening."""
    global program
    program = subprocess.Popen([TESTRON], cwd=work, env=env)
    try:
        splash = wait_for("the splash alone", lambda: window(title), seconds=3)
        heard = [n.name for n in descendants(splash) if showing(n)][1:]
        check(heard == ["Тестрон", title, "2004"], f"the waiting splash reads {heard}")
        check(find("push button", "Вперед") is None, "the test window came before the splash")
    finally:
        program.terminate()
        program.wait(timeout=WAIT)


def keys_from_the_splash_act_on_nothing(title, work, env):
    """A digit struck and a digit held on the splash pick nothing in the test window."""
    global program
    program = subprocess.Popen([TESTRON], cwd=work, env=env)
    try:
        wait_for("the splash", lambda: window(title), seconds=3)
        key("2")
        subprocess.run(["xdotool", "keydown", "3"], check=True)
        try:
            wait_for("the test window", lambda: find("push button", "Вперед"))
            time.sleep(1)  # the held key repeats into the window meanwhile
        finally:
            subprocess.run(["xdotool", "keyup", "3"], check=True)
        time.sleep(0.3)
        check(checked_answers() == [], f"keys from the splash picked {checked_answers()}")
    finally:
        program.terminate()
        program.wait(timeout=WAIT)


def splash_and_name_dialog(title):
    dialog = wait_for("the name dialog", lambda: find("dialog", "Тестрон"))
    # The splash stays behind the dialog; a reader hears it by the test's title.
    splash = wait_for("the splash", lambda: window(title))
    check(splash.getRoleName() == "frame", f"the splash is a {splash.getRoleName()}")
    heard = [(n.getRoleName(), n.name) for n in descendants(splash) if showing(n)][1:]
    check(heard == [("image", "Тестрон"), ("label", title), ("label", "2004")],
          f"the splash reads {heard}")
    field = find("text", "Фамилия и имя", dialog)
    check(field is not None, "no name field")
    wait_for("the focus in the name field", lambda: focus_is("text", "Фамилия и имя"))

    key("Return")  # with no name
    wait_for("the refusal as a notification", lambda: find("notification", NO_NAME, dialog))
    wait_for("the refusal heard", heard_said(NO_NAME))
    check(field.description == NO_NAME, f"the field says {field.description!r}")
    check(focus_is("text", "Фамилия и имя"), "the field lost the focus")

    field.queryEditableText().setTextContents(LONG_NAME)
    wait_for("the name in the field",
             lambda: (t := field.queryText()).getText(0, t.characterCount) == LONG_NAME)
    key("Return")


def test_window_roles():
    wait_for("the test window", lambda: window("Тестрон") and find("push button", "Вперед"))
    test_window = window("Тестрон")
    check(test_window.getRoleName() == "frame", f"the test window is a {test_window.getRoleName()}")
    wait_for("the focus on the question", lambda: focus_is("text", "Вопрос"))
    answers = [n for n in descendants(test_window) if n.getRoleName() == "radio button"]
    check(len(answers) == 5 and all(a.name for a in answers), "five named answers expected")
    for name in ("Вперед", "Назад", "Закончить тест"):
        check(find("push button", name) is not None, f"no button {name}")
    # Nothing a reader would call unknown, and no frame but the window itself.
    for node in descendants(test_window):
        if node != test_window and showing(node):
            check(node.getRoleName() not in ("unknown", "frame"),
                  f"{node.name!r} has the role {node.getRoleName()}")
    clock = find("progress bar", "Часы теста")
    check(clock is not None, "the clock is no progress bar")
    value = clock.queryValue()
    check((value.minimumValue, value.maximumValue) == (0, 360),
          f"the clock runs from {value.minimumValue} to {value.maximumValue}")
    used = int(value.currentValue)
    # The value and the words change together, each second.
    check(clock.description.startswith(f"Прошло {used // 60} мин {used % 60} с, осталось "),
        f"the clock at {used} s says {clock.description!r}")
    groups = [n for n in descendants(test_window) if n.getRoleName() == "panel" and showing(n)]
    check(len(groups) == 2, f"{len(groups)} groups: the answers' and the panel's expected")


def held_keys_press_once():
    first = question_text()
    key("Tab")  # the answers
    key("Tab")
    wait_for("the focus on Вперед", lambda: focus_is("push button", "Вперед"))
    hold("Return")
    second = wait_for("a move on holding Return", lambda: (t := question_text()) != first and t)
    check(enabled("Вперед") and focus_is("push button", "Вперед"),
          "holding Return on Вперед went to the last question")
    hold("space")
    third = wait_for("a move on holding Space", lambda: (t := question_text()) != second and t)
    check(enabled("Вперед") and focus_is("push button", "Вперед"),
          "holding Space on Вперед went to the last question")
    # Two holds, two questions on: back twice reaches the first.
    back = find("push button", "Назад")
    check(press_for_new_question(back, third) == second, "a held key moved more than once")
    check(press_for_new_question(back, second) == first, "a held key moved more than once")
    wait_for("Назад greyed out at the first question", lambda: not enabled("Назад"))
    check(focus_is("push button", "Вперед"), "the focus left Вперед")
    # Arrows held on a button walk nowhere: in the answers they would pick one.
    for arrow in ("Up", "Left", "Down", "Right"):
        hold(arrow, 0.7)
    check(focus_is("push button", "Вперед"), "an arrow moved the focus off Вперед")
    check(checked_answers() == [], f"arrows on Вперед picked {checked_answers()}")
    check(question_text() == first, "arrows on Вперед moved the test")
    return first


def focus_goes_to_the_question(first):
    # Taps as a typist makes them, while the listener hears every key: each one counts,
    # and each new question is spoken with its number while the focus stays on Вперед.
    for _ in range(3):
        key("Return")
        time.sleep(0.25)
    wait_for("question 4 spoken", lambda: any(line.startswith("Вопрос 4 из 6. ")
                                               for line in heard()))
    spoken = [line for line in heard() if line.startswith("Вопрос ")]
    check([line[:len("Вопрос 2 из 6")] for line in spoken[-3:]] ==
          ["Вопрос 2 из 6", "Вопрос 3 из 6", "Вопрос 4 из 6"], f"heard {spoken}")
    check(spoken[-1] == "Вопрос 4 из 6. " + question_text(), f"heard {spoken[-1]!r}")
    check(focus_is("push button", "Вперед"), "the focus left Вперед")
    for _ in range(2):
        key("Return")
        time.sleep(0.25)
    wait_for("question 6 spoken", lambda: any(line.startswith("Вопрос 6 из 6. ")
                                               for line in heard()))
    text = question_text()
    wait_for("the focus on the question as Вперед greys out", lambda: focus_is("text", "Вопрос"))
    check(not enabled("Вперед"), "Вперед is enabled at the last question")
    key("space")
    key("Return")
    # Nothing was picked: Space and Enter change nothing on the question.
    time.sleep(0.3)
    check(checked_answers() == [], f"keys on the question picked {checked_answers()}")
    check(question_text() == text, "keys on the question moved the test")


def results_read_with_tab():
    key("Tab")  # the answers
    key("Tab")  # "Назад", as "Вперед" is greyed out
    wait_for("the focus on Назад", lambda: focus_is("push button", "Назад"))
    key("Tab")
    wait_for("the focus on Закончить тест", lambda: focus_is("push button", "Закончить тест"))
    key("Return")
    lines = ["Количество вопросов в тесте: 6", "Количество ответов: 0",
             "Количество правильных ответов: 0", LONG_NAME]
    wait_for("the results' first line in focus", lambda: focus_is("label", lines[0]))
    for line in lines[1:] + lines[:1]:
        key("Tab")
        wait_for(f"Tab to {line!r}", lambda: focus_is("label", line))
    for line in reversed(lines):
        key("shift+Tab")
        wait_for(f"Shift+Tab to {line!r}", lambda: focus_is("label", line))
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, "results-long-name.png")],
                   check=False)


def main():
    global program, heard_file
    os.makedirs(SHOTS, exist_ok=True)
    work = tempfile.mkdtemp()
    heard_file = os.path.join(work, "heard.txt")
    open(heard_file, "w").close()
    listener = None
    try:
        for name in ["ini"] + [f"{n}.rtf" for n in range(1, 6)]:
            shutil.copy(os.path.join(DATA, name), work)
        with open(os.path.join(DATA, "ini"), "rb") as ini:
            title = ini.read().split(b"\r\n")[0].decode("cp1251")
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        listener = subprocess.Popen([sys.executable, LISTENER, heard_file])
        try:
            wait_for("the listener", lambda: "ready" in heard())
            print("== the splash, alone", flush=True)
            splash_heard_while_it_waits(title, work, env)
            print("== keys from the splash", flush=True)
            keys_from_the_splash_act_on_nothing(title, work, env)
        except Failure as failure:
            print(f"FAIL: {failure}\nThe tree:\n{describe_tree()}", file=sys.stderr)
            return 1
        with open(os.path.join(work, "testron.conf"), "w", encoding="utf-8") as conf:
            conf.write("[results]\nask_name = true\n")
        program = subprocess.Popen([TESTRON], cwd=work, env=env)
        try:
            steps = [("the splash and the name dialog", lambda: splash_and_name_dialog(title)),
                     ("the test window's roles", test_window_roles),
                     ("held keys", held_keys_press_once)]
            first = None
            for what, step in steps:
                print(f"== {what}", flush=True)
                first = step()
            print("== the focus as Вперед greys out", flush=True)
            focus_goes_to_the_question(first)
            print("== the results, read with Tab", flush=True)
            results_read_with_tab()
        except Failure as failure:
            print(f"FAIL: {failure}\nHeard: {heard()}\nThe tree:\n{describe_tree()}",
                  file=sys.stderr)
            return 1
        test_window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Тестрон$"],
                                     capture_output=True, text=True).stdout.split()
        subprocess.run([CLOSE_WINDOW, test_window[0]], check=True)
        status = program.wait(timeout=WAIT)
        if status != 0:
            print(f"FAIL: closing the window gave status {status}", file=sys.stderr)
            return 1
        print("PASS")
        return 0
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        if listener is not None:
            listener.terminate()
            listener.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
