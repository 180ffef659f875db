#!/usr/bin/env python3
"""Prints how the reading benchmarks scale: the CPU time at 10 MB over that at 1 MB, and at
100 MB over 10 MB, for each benchmark run at the three sizes. Ten times the input should
cost about ten times the time.

    bench/scaling.py reading.json      (Google Benchmark's --benchmark_out JSON)
"""
import json
import re
import sys

runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    match = re.fullmatch(r"(\w+)/MB:(\d+)", b["name"])
    if match and b.get("run_type") == "iteration" and not b.get("error_occurred"):
        runs.setdefault(match[1], {})[int(match[2])] = b

print(f"{'benchmark':<20} {'1 MB ms':>9} {'10 MB ms':>9} {'100 MB ms':>10} {'10/1':>6} {'100/10':>7}")
for name, sizes in runs.items():
    ms = {size: b["cpu_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
          for size, b in sizes.items()}
    ratio = lambda big, small: f"{ms[big] / ms[small]:.1f}" if big in ms and small in ms else "-"
    cell = lambda size, width: f"{ms[size]:{width}.1f}" if size in ms else f"{'-':>{width}}"
    print(f"{name:<20} {cell(1, 9)} {cell(10, 9)} {cell(100, 10)} {ratio(10, 1):>6} {ratio(100, 10):>7}")
