#!/usr/bin/env python3
"""Two builds of testron-check on the same documents, in the same rounds: each round runs
every command once, in turn, so both builds meet the same load. CPU time (user + system)
and peak resident memory of each run come from the kernel (wait4); shown are the medians,
and the median of each round's after / before CPU ratio, the figure that load moves least.
A report: it never fails on a figure.

    bench/before_after.py OLD/testron-check NEW/testron-check [build folder]
    RUNS=15 bench/before_after.py …          # rounds (default 15)

The documents are the generated 20 MB Word-style RTF and 16 MB picture question (from
build/bench/bench/make-bench-file) and a 1 KB RTF for the fixed start.
"""
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

root = Path(__file__).resolve().parent.parent
if len(sys.argv) < 3:
    sys.exit("usage: bench/before_after.py OLD-testron-check NEW-testron-check [build folder]")
builds = {"before": Path(sys.argv[1]), "after": Path(sys.argv[2])}
build = Path(sys.argv[3] if len(sys.argv) > 3 else root / "build" / "bench").resolve()
runs = int(os.environ.get("RUNS", "15"))
maker = build / "bench" / "make-bench-file"


def made(*what):
    return Path(subprocess.run([maker, *what], check=True, capture_output=True, text=True)
                .stdout.strip())


def run_once(command):
    """CPU seconds and peak resident kB of one run, output discarded."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=env)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit(f"before_after: {' '.join(map(str, command))} failed")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


with tempfile.TemporaryDirectory() as scratch:
    small = Path(scratch) / "1kb.rtf"
    small.write_text("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Times New Roman;}}\n"
                     + "\\pard\\fs22 \\'c2\\'ee\\'ef\\'f0\\'ee\\'f1 1?\\par\n" * 42 + "}",
                     encoding="ascii")
    documents = {"1 KB": small, "20 MB Word-style": made("rtf", "20"),
                 "16 MB picture": made("picture", "16")}
    samples = {(doc, name): [] for doc in documents for name in builds}
    for round_number in range(runs + 1):  # the first round warms the caches, and is dropped
        for doc, path in documents.items():
            for name, check in builds.items():
                figures = run_once([check, "--lines", path])
                if round_number:
                    samples[(doc, name)].append(figures)
    load = " ".join(f"{figure:.2f}" for figure in os.getloadavg())

print(f"machine: {os.cpu_count()} cores, load now {load}; {runs} rounds")
print(f"{'document':<18} {'before CPU s':>12} {'after CPU s':>12} {'after/before':>13} "
      f"{'round ratios':>16} {'before peak':>12} {'after peak':>11}")
for doc in documents:
    before, after = samples[(doc, "before")], samples[(doc, "after")]
    ratios = sorted(a[0] / b[0] for a, b in zip(after, before))
    median = lambda rows, i: statistics.median(row[i] for row in rows)
    print(f"{doc:<18} {median(before, 0):12.3f} {median(after, 0):12.3f} "
          f"{statistics.median(ratios):13.3f} {ratios[0]:7.3f}–{ratios[-1]:<7.3f} "
          f"{median(before, 1) / 1024:9.1f} MB {median(after, 1) / 1024:8.1f} MB")
