#!/usr/bin/env python3
"""Time from exec to the splash on screen, against a bare Qt window's time to its first
paint, under a private virtual X server. The program runs on the sample set (data/) with
bench/stop_at_splash preloaded, which ends it the moment the painted splash starts its
wait; bare_window ends at its first paint, and `bare_window --text` at the first paint of
a window showing one line of text, the floor for any window that draws text. The commands
run in turn, round after round, so they meet the same load; wall and CPU time (user +
system) come from the kernel (wait4), and the medians are shown with each round's ratio to
both floors. A report: it never fails on a figure.

With no session bus, Qt's accessibility bridge starts one (dbus-launch) at the first
widget, in both programs alike; a desktop session has one. To measure as there:
    dbus-run-session -- bench/splash_start.py

    bench/splash_start.py [build folder]          (default: build/bench)
    RUNS=40 bench/splash_start.py                  # rounds (default 40)
    BEFORE=/path/to/older/testron bench/splash_start.py   # an older program alongside
"""
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

root = Path(__file__).resolve().parent.parent
build = Path(sys.argv[1] if len(sys.argv) > 1 else root / "build" / "bench").resolve()
runs = int(os.environ.get("RUNS", "40"))
bare = build / "bench" / "bare_window"
program = build / "app" / "testron"
stopper = build / "bench" / "libstop_at_splash.so"
for binary in (bare, program, stopper):
    if not binary.exists():
        sys.exit(f"splash_start: {binary} is missing; build it: "
                 "cmake --preset bench && cmake --build --preset bench")

read_end, write_end = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                         "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                        stderr=subprocess.DEVNULL)
os.close(write_end)
display = os.read(read_end, 16).decode().strip()
env = dict(os.environ, DISPLAY=":" + display)
env.pop("QT_QPA_PLATFORM", None)  # the real xcb platform, as users have it


def run_once(command, extra_env):
    """Wall and CPU seconds of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=root / "data", env=dict(env, **extra_env),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"splash_start: {command[0]} ended with {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


commands = {"bare_window": ([bare], {}),
            "bare_window --text": ([bare, "--text"], {}),
            "to the splash": ([program], {"LD_PRELOAD": str(stopper)})}
if before := os.environ.get("BEFORE"):
    commands["before: to the splash"] = ([before], {"LD_PRELOAD": str(stopper)})
samples = {name: [] for name in commands}
try:
    for round_number in range(runs + 3):  # three rounds warm the caches, and are dropped
        for name, (command, extra) in commands.items():
            figures = run_once(command, extra)
            if round_number >= 3:
                samples[name].append(figures)
finally:
    xvfb.terminate()
    xvfb.wait()

load = " ".join(f"{figure:.2f}" for figure in os.getloadavg())
print(f"machine: {os.cpu_count()} cores, load now {load}; {runs} rounds")
print(f"{'':<24} {'wall ms':>8} {'CPU ms':>7}   {'× bare (rounds)':<21} {'× bare with text (rounds)':<25}")


def ratios(rows, floor):
    """The median of each round's wall ratio, with its quartiles."""
    each = sorted(r[0] / f[0] for r, f in zip(rows, floor))
    quartiles = statistics.quantiles(each, n=4)
    return f"{statistics.median(each):.2f} ({quartiles[0]:.2f}–{quartiles[2]:.2f})"


for name, rows in samples.items():
    wall = statistics.median(r[0] for r in rows)
    cpu = statistics.median(r[1] for r in rows)
    print(f"{name:<24} {wall * 1000:8.1f} {cpu * 1000:7.1f}   "
          f"{ratios(rows, samples['bare_window']):<21} {ratios(rows, samples['bare_window --text']):<25}")
