#!/usr/bin/python3
"""The teacher's window during a lesson, as a teacher and a screen reader meet it.

Starts the real testron-teacher on a results folder of a lesson under way, reads its class
table over AT-SPI (its name, its column headers, its cells), then lets two records arrive
and one grow while the window is open, and checks that the table follows; opens a run, the
questions, and a test folder checked; grades the runs again by a key fixed since (the count
of changed runs first, the table only once applied) and holds the class against a class
list. Takes a screenshot of each page.

Runs inside a virtual X server (with_xvfb.sh) and a session bus of its own
(dbus-run-session), which starts the accessibility bus when the program asks for it:

    teacher_lesson.py <testron-teacher> <lesson_records.py> <screenshot folder> <sample set>
                      <fixtures>

Every wait polls with a deadline, so a window that hangs fails the test instead of
stalling it."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

import atspi_tree
from atspi_tree import Failure, check

TEACHER, RECORDS, SHOTS, DATA, FIXTURES = sys.argv[1:6]
TITLE = "Тестрон — учителю"
WAIT = 30  # seconds for anything the window does on its own, on a busy machine too
HEADERS = ["Класс", "Ученик", "Учётная запись", "Тест", "Файл", "Начало", "Итог", "Отвечено",
           "Верно", "%", "Оценка", "Вне окна"]

program = None



def wait_for(what, probe, seconds=WAIT):
    return atspi_tree.wait_for(what, probe, program, seconds)


def application():
    return atspi_tree.application("testron-teacher")


descendants = atspi_tree.descendants


def find(role, name, shown=False):
    """The first object of `role` named `name` (any name: None); with `shown`, only one on
    screen."""
    app = application()
    for node in descendants(app) if app else []:
        named = name is None or node.name == name
        if node.getRoleName() == role and named and (not shown or showing(node)):
            return node
    return None


def showing(node):
    return {"showing", "visible"} <= {pyatspi.stateToString(s)
                                      for s in node.getState().getStates()}


def open_page(index):
    """Selects a page of the window, as a screen reader's user picks a tab."""
    tabs = wait_for("the pages", lambda: find("page tab list", None))
    tabs.getChildAtIndex(index).queryAction().doAction(0)


def rows(table):
    """The table's cells as a screen reader reads them, row by row."""
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


def row_of(table, student):
    return next((row for row in rows(table) if row[1] == student), None)


def shot(window, name):
    subprocess.run(["import", "-window", window, "-depth", "8",
                    f"PNG24:{os.path.join(SHOTS, name)}"], check=True)


def deliver(folder, name, student, picks, ending, started_ago, written_ago="0"):
    subprocess.run([sys.executable, RECORDS, folder, name, student, picks, ending, started_ago,
                    written_ago], check=True)


def lesson(work):
    folder = os.path.join(work, "7а")
    os.mkdir(folder)
    open(os.path.join(folder, ".testron-results"), "w").close()
    with open(os.path.join(folder, "testron-results.conf"), "w", encoding="utf-8") as conf:
        conf.write("marks = 5:6,4:5,3:4\n")
    deliver(folder, "a.json", "Андреева Анна", "RRRRRR", "finished", "9", "4")
    deliver(folder, "b.json", "Борисов Илья", "RRWRR.", "time-limit", "8", "2")
    return folder


def test_folder(work):
    """The sample set with answer 4 of question 2 of 2.rtf emptied. Its name is typed into the
    folder dialog by xdotool, which types letters outside the keyboard's layout by remapping a
    key on the fly, and loses them when the program is slow to read its keymap: so it is
    ASCII."""
    folder = os.path.join(work, "test")
    os.mkdir(folder)
    for name in ["ini", "1.rtf", "3.rtf", "4.rtf", "5.rtf"]:
        shutil.copy(os.path.join(DATA, name), folder)
    shutil.copy(os.path.join(FIXTURES, "check", "empty-answer.rtf"), os.path.join(folder, "2.rtf"))
    return folder


def fixed_key(work):
    """The lesson's 2.rtf as plain text, its first key fixed since: «Лион», not «Париж»;
    the sample set's other files beside it, as a test's folder has them."""
    folder = os.path.join(work, "fixed")
    os.mkdir(folder)
    for name in ["ini", "1.rtf", "3.rtf", "4.rtf", "5.rtf"]:
        shutil.copy(os.path.join(DATA, name), folder)
    sys.path.insert(0, os.path.dirname(RECORDS))
    import lesson_records
    lines = []
    for n, text in enumerate(lesson_records.QUESTIONS):
        answers = lesson_records.question(n, ".")["answers"]
        lines += [text] + answers + [lesson_records.WRONG[0] if n == 0 else answers[1]]
    with open(os.path.join(folder, "2.rtf"), "w", encoding="utf-8", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")
    return folder


def class_list(work):
    """The class's list: a name typed with a slip, and a student with no run."""
    path = os.path.join(work, "list.txt")
    with open(path, "w", encoding="utf-8") as out:
        out.write("Андреева Анна\nБорисов Иля\nВасильева Мария\nГригорьев Олег\nДмитриев Павел\n")
    return path


def choose_in_dialog(title, path):
    """Types `path` into the file dialog `title`, over AT-SPI: keys typed while the dialog
    still lists its folder are lost (often so under the sanitizers), and Return then picks
    the folder it opened in. The path is ASCII: see test_folder."""
    dialog = wait_for(f"the dialog «{title}»", lambda: find("dialog", title))
    name_box = wait_for("the dialog's name box", lambda: next(
        (n for n in descendants(dialog) if n.getRoleName() == "text" and showing(n)), None))
    wait_for("the name box's focus", lambda: name_box.queryComponent().grabFocus() and
             name_box.getState().contains(pyatspi.STATE_FOCUSED))
    subprocess.run(["xdotool", "type", "--delay", "20", path], check=True)
    wait_for("the name typed", lambda: name_box.queryText().getText(0, -1) == path)
    subprocess.run(["xdotool", "key", "Return"], check=True)


def labelled(start):
    """The text of the label on screen whose name starts with `start`, or None."""
    app = application()
    return next((n.name for n in descendants(app) if app and n.getRoleName() == "label"
                 and n.name.startswith(start) and showing(n)), None)


def main():
    global program
    work = tempfile.mkdtemp()
    try:
        folder = lesson(work)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   XDG_CONFIG_HOME=os.path.join(work, "config"))
        program = subprocess.Popen([TEACHER, folder], env=env)
        table = wait_for("the class table over AT-SPI", lambda: find("table", "Таблица класса"))
        t = table.queryTable()
        check([t.getColumnHeader(c).name for c in range(t.nColumns)] == HEADERS,
              f"headers {[t.getColumnHeader(c).name for c in range(t.nColumns)]}")
        wait_for("the two runs read", lambda: len(rows(table)) == 2)
        check(row_of(table, "Андреева Анна")[6:11] == ["закончен", "6", "6", "100", "5"],
              f"Андреева: {row_of(table, 'Андреева Анна')}")
        check(find("progress bar", "Чтение записей") is not None, "no progress bar named")
        check(find("push button", "Отменить чтение") is not None, "no Cancel named")

        # Two students start while the window is open; one answers on.
        deliver(folder, "c.json", "Васильева Мария", "R.....", "interrupted", "1")
        deliver(folder, "d.json", "Григорьев Олег", "RW....", "interrupted", "2")
        wait_for("the two records that arrived", lambda: len(rows(table)) == 4)
        check(row_of(table, "Васильева Мария")[6:8] == ["идёт", "1"],
              f"Васильева: {row_of(table, 'Васильева Мария')}")
        deliver(folder, "c.json", "Васильева Мария", "RRR...", "interrupted", "2")
        wait_for("the record that grew",
                 lambda: row_of(table, "Васильева Мария")[6:8] == ["идёт", "3"])
        deliver(folder, "d.json", "Григорьев Олег", "RWRRRR", "finished", "5")
        wait_for("the finished run's mark",
                 lambda: row_of(table, "Григорьев Олег")[6:11] == ["закончен", "6", "5", "83",
                                                                   "4"])
        time.sleep(0.5)
        os.makedirs(SHOTS, exist_ok=True)
        window = subprocess.run(["xdotool", "search", "--name", f"^{TITLE}$"], check=True,
                                capture_output=True, text=True).stdout.split()[0]
        shot(window, "teacher-class.png")

        # The teacher opens a run from the keyboard: its answers, question by question.
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        wait_for("the focus in the class table",
                 lambda: "focused" in {pyatspi.stateToString(s)
                                       for s in table.getState().getStates()})
        student = [row[1] for row in rows(table)].index("Васильева Мария")
        subprocess.run(["xdotool", "key", "Home"] + ["Down"] * student + ["Return"], check=True)
        answers = wait_for("the student's answers", lambda: find("table", "Ответы ученика"))
        wait_for("Васильева's answers", lambda: rows(answers)[2][1:] == [
            "Автор «Евгения Онегина»?", "Пушкин", "Пушкин", "верно"])
        check(rows(answers)[3][2:] == ["—", "Сатурн", "не дошёл"], f"{rows(answers)[3]}")
        shot(window, "teacher-student.png")

        # The next page: how each question worked.
        open_page(2)
        questions = wait_for("the questions' table", lambda: find("table", "Вопросы", True))
        first = wait_for("the first question", lambda: rows(questions)[0])
        check(first[2:6] == ["2.rtf", "1", "Столица Франции?", "4 из 4 (100 %)"], f"{first}")
        check(first[8] == "все ответили верно", f"{first}")
        shot(window, "teacher-questions.png")

        # The test's folder checked: the sample set, one answer of 2.rtf emptied.
        open_page(3)
        choose = wait_for("the test folder button",
                          lambda: find("push button", "Выбрать папку теста…", True))
        choose.queryAction().doAction(0)
        choose_in_dialog("Папка теста", test_folder(work))
        wait_for("the files checked", lambda: find("list", "Файлы теста"))

        def checked_files():
            # Looked up afresh each time: the list is filled when the check comes back from
            # its thread, and a proxy taken before may still show the list as it was.
            files = find("list", "Файлы теста")
            return files is not None and files.childCount == 6 and \
                files.getChildAtIndex(2).name == "2.rtf — замечаний: 1"
        wait_for("2.rtf with its finding", checked_files)
        lines = find("table", "Строки файла", True)
        check(rows(lines)[11] == ["12", "", "! Вопрос 2: ответ 4 пуст."], f"{rows(lines)[11]}")
        time.sleep(0.3)
        shot(window, "teacher-check.png")

        # The key of 2.rtf's first question fixed since the lesson: how many runs change is
        # shown first, and the table changes only once it is applied.
        open_page(2)
        wait_for("the fixed key button",
                 lambda: find("push button", "Проверить по исправленному ключу", True)) \
            .queryAction().doAction(0)
        choose_in_dialog("Папка теста с исправленным ключом", fixed_key(work))
        wait_for("how many runs change", lambda: labelled("По ключам папки «")
                 and "прогоны: 4, счёт изменится у 4." in labelled("По ключам папки «"))
        check(row_of(table, "Андреева Анна")[6:11] == ["закончен", "6", "6", "100", "5"],
              f"not yet applied: {row_of(table, 'Андреева Анна')}")
        find("push button", "Применить исправленный ключ", True).queryAction().doAction(0)
        wait_for("the runs judged again",
                 lambda: row_of(table, "Андреева Анна")[6:11] == ["закончен", "6", "5", "83",
                                                                  "4"])
        check(labelled("Проверено заново по ключам папки «") is not None, "no word of the key")
        time.sleep(0.3)
        shot(window, "teacher-questions.png")

        # The class held against its list: who has no run, and the name with a slip.
        open_page(0)
        wait_for("the class list button", lambda: find("push button", "Список класса", True)) \
            .queryAction().doAction(0)
        choose_in_dialog("Список класса «7а»", class_list(work))
        wait_for("the roll", lambda: labelled("Список «").endswith(
            "ни одного запуска нет у 2 — Борисов Иля, Дмитриев Павел; нет в списке: Борисов "
            "Илья (может быть, «Борисов Иля»?)."))
        time.sleep(0.3)
        shot(window, "teacher-class.png")
        print("teacher_lesson: the table follows the folder; read over AT-SPI")
    finally:
        if program is not None and program.poll() is None:
            program.terminate()
            program.wait(10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"teacher_lesson: FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
