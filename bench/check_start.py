#!/usr/bin/env python3
"""testron-check's fixed start against its floor: a bare Qt program that starts a
QApplication on the offscreen platform, measures one string in the windows' font and exits
(bench/bare_measure). Each command runs in turn with the others, many times; the CPU time
(user + system), wall time and peak resident memory of every run come from the kernel
(wait4), and medians are shown. A report: it never fails on a figure.

    bench/check_start.py [build folder]      (default: build/bench, the `bench` preset's)
    RUNS=60 bench/check_start.py             # runs per command
    BEFORE=/tmp/testron-check.old bench/check_start.py   # an older build alongside
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

GOAL = 1.3

root = Path(__file__).resolve().parent.parent
build = Path(sys.argv[1] if len(sys.argv) > 1 else root / "build" / "bench").resolve()
runs = int(os.environ.get("RUNS", "40"))
bare = build / "bench" / "bare_measure"
check = build / "tools" / "testron-check"
for binary in (bare, check):
    if not os.access(binary, os.X_OK):
        sys.exit(f"check_start: {binary} is missing; build it: "
                 "cmake --preset bench && cmake --build --preset bench")


def cp1251(text):
    """Text as a Word RTF writes it: Windows-1251 bytes as \\'hh, the rest as is."""
    return "".join(f"\\'{b:02x}" if b > 0x7F else chr(b) for b in text.encode("cp1251"))


def question_lines():
    """Six questions of five answers (years) and the right one, 42 lines."""
    for q in range(1, 7):
        yield f"Вопрос {q}: в каком году это было?"
        years = [1200 + 40 * k + q for k in range(1, 6)]
        yield from map(str, years)
        yield str(years[q % 5])


def write_inputs(folder):
    """A Word-style 1 KB RTF (Times New Roman, Russian) and the same lines as plain text,
    which is read entirely in the windows' font."""
    rtf = folder / "1kb.rtf"
    body = "".join(cp1251(line) + "\\par\n" for line in question_lines())
    rtf.write_text("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
                   "{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\n"
                   "\\viewkind4\\uc1\\pard\\lang1049\\f0\\fs24 " + body + "}\n", encoding="ascii")
    plain = folder / "1kb.txt"
    plain.write_bytes("".join(line + "\r\n" for line in question_lines()).encode("cp1251"))
    return rtf, plain


def run_once(command):
    """CPU seconds, wall seconds and peak resident kB of one run, output discarded."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=env)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode not in (0, 1):  # 1: the checker found something to say
        sys.exit(f"check_start: {' '.join(map(str, command))} ended with {process.returncode}")
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_maxrss


def measure(commands):
    samples = {name: [] for name in commands}
    for _ in range(3):  # warm the page cache and the font caches
        for command in commands.values():
            run_once(command)
    for _ in range(runs):
        for name, command in commands.items():
            samples[name].append(run_once(command))
    return {name: [statistics.median(column) for column in zip(*rows)]
            for name, rows in samples.items()}


with tempfile.TemporaryDirectory() as scratch:
    rtf, plain = write_inputs(Path(scratch))
    commands = {
        "bare_measure": [bare],
        "--lines 1 KB RTF": [check, "--lines", rtf],
        "--lines 1 KB text": [check, "--lines", plain],
        "data/ (report)": [check, root / "data"],
    }
    if before := os.environ.get("BEFORE"):
        for name in list(commands)[1:]:
            commands["before " + name] = [before] + commands[name][1:]
    load = " ".join(f"{figure:.2f}" for figure in os.getloadavg())
    print(f"machine: {os.cpu_count()} cores, load {load}; {runs} runs each, in turn; "
          f"RTF {rtf.stat().st_size} bytes, text {plain.stat().st_size} bytes")
    medians = measure(commands)

floor_cpu, floor_wall, floor_kb = medians["bare_measure"]
print()
print(f"{'testron-check':<27} {'CPU ms':>7} {'× bare':>7} {'wall ms':>8} {'× bare':>7} {'peak RSS':>9} {'× bare':>7}")
for name, (cpu, wall, kb) in medians.items():
    print(f"{name:<27} {cpu * 1000:7.1f} {cpu / floor_cpu:7.2f} {wall * 1000:8.1f} "
          f"{wall / floor_wall:7.2f} {kb / 1024:6.1f} MB {kb / floor_kb:7.2f}")
ratio = medians["--lines 1 KB RTF"][0] / floor_cpu
verdict = "met" if ratio <= GOAL else "NOT met"
print()
print(f"fixed start on a 1 KB RTF: {ratio:.2f}x the bare program's CPU (goal <= {GOAL}x): {verdict}")
