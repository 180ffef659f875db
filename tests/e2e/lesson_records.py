#!/usr/bin/python3
"""Writes records into a results folder as the program does during a lesson: under a hidden
temporary name, then renamed, with times relative to now, so a window that reads them sees
runs under way and runs finished.

    lesson_records.py FOLDER NAME STUDENT PICKS ENDING STARTED_MINUTES_AGO [WRITTEN_MINUTES_AGO
                      [TIMES_AWAY SECONDS_AWAY]]

PICKS has a letter a question: R the key, W a wrong answer, . none. ENDING: finished,
time-limit, closed-unfinished, interrupted (a run under way)."""

import datetime
import json
import os
import sys

RIGHT = ["Париж", "Волга", "Пушкин", "Сатурн", "Кислород", "Азия"]
WRONG = ["Лион", "Ока", "Лермонтов", "Марс", "Азот", "Европа"]
QUESTIONS = ["Столица Франции?", "Самая длинная река Европы?", "Автор «Евгения Онегина»?",
             "Планета с самыми заметными кольцами?", "Газ, которым мы дышим?",
             "Самая большая часть света?"]


def question(n, pick):
    answers = [WRONG[n], RIGHT[n], "Берлин" if n == 0 else f"Ответ {n}В", "Ответ Г", "Ответ Д"]
    return {"text": QUESTIONS[n], "answers": answers,
            "picked": {"R": 1, "W": 0, ".": None}[pick], "right_answer": RIGHT[n],
            "right": pick == "R"}


def stamp(moment):
    return moment.astimezone().isoformat(timespec="seconds")


def record(student, picks, ending, started_ago, written_ago, away):
    now = datetime.datetime.now().astimezone()
    started = now - datetime.timedelta(minutes=started_ago)
    written = now - datetime.timedelta(minutes=written_ago)
    questions = [question(n, p) for n, p in enumerate(picks)]
    return {"schema": 2, "program_version": "1.0.0", "started_at": stamp(started),
            "ended_at": stamp(written),
            "elapsed_seconds": int((written - started).total_seconds()), "ending": ending,
            "machine": "lab-07", "student": student, "title": "География, 7 класс",
            "question_file": "2.rtf", "questions": questions,
            "totals": {"questions": 6, "answered": sum(p != "." for p in picks),
                       "right": picks.count("R")},
            "revision": 1 + sum(p != "." for p in picks), "left_window": {"times": away[0], "seconds": away[1]}}


def main():
    folder, name, student, picks, ending, started_ago = sys.argv[1:7]
    written_ago = float(sys.argv[7]) if len(sys.argv) > 7 else 0.0
    away = (int(sys.argv[8]), int(sys.argv[9])) if len(sys.argv) > 9 else (0, 0)
    hidden = os.path.join(folder, f".{name}.tmp-{os.getpid()}")
    with open(hidden, "w", encoding="utf-8") as out:
        json.dump(record(student, picks, ending, float(started_ago), written_ago, away),
                  out,
                  ensure_ascii=False, indent=4)
    os.rename(hidden, os.path.join(folder, name))


if __name__ == "__main__":
    main()
