#!/usr/bin/env bash
# Start-up time and peak memory of the program against a bare Qt window, under a private
# Xvfb. startup_probe runs the program's own start-up sequence with no splash wait and ends
# at the test window's first paint; bare_window shows an empty window of the same size and
# ends at its first paint. Whole processes are timed (hyperfine) and their peak resident
# memory read (/usr/bin/time -v). Reports; never fails on a figure.
#
#   bench/startup.sh [build folder]        (default: build/bench, the `bench` preset's)
#   RUNS=30 bench/startup.sh               # runs per program
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
runs=${RUNS:-30}
probe=$build/bench/startup_probe
bare=$build/bench/bare_window
for binary in "$probe" "$bare"; do
  [[ -x $binary ]] || { echo "startup: $binary is missing; build it: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "startup: hyperfine is missing (bench/compare.sh installs it)" >&2; exit 1; }

# shellcheck source=bench/xvfb.sh
source "$root/bench/xvfb.sh"
out=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$out"' EXIT
start_xvfb

# The probe reads the sample set ("ini", "1.rtf" … "5.rtf") from its working folder.
cd "$root/data"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine -N --warmup 3 --runs "$runs" --export-json "$out/times.json" \
  -n bare_window "$bare" -n startup_probe "$probe"

# Peak resident memory, the median of several runs, in kB.
peak_kb() {
  local i
  for i in $(seq 9); do
    /usr/bin/time -v "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
  done | sort -n | sed -n 5p
}
bare_kb=$(peak_kb "$bare")
probe_kb=$(peak_kb "$probe")

python3 - "$out/times.json" "$bare_kb" "$probe_kb" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
bare, probe = results["bare_window"], results["startup_probe"]
bare_kb, probe_kb = int(sys.argv[2]), int(sys.argv[3])
time_ratio = probe["median"] / bare["median"]
# On a busy machine the wall time mostly measures waiting for a core; the CPU time the
# process used is the steadier figure, so both are shown.
cpu = lambda r: r["user"] + r["system"]
cpu_ratio = cpu(probe) / cpu(bare)
memory_ratio = probe_kb / bare_kb
print()
print(f"{'':<14} {'median ms':>10} {'mean ms':>9} {'± ms':>6} {'CPU ms':>7} {'peak RSS':>10}")
for name, r, kb in [("bare_window", bare, bare_kb), ("startup_probe", probe, probe_kb)]:
    print(f"{name:<14} {r['median'] * 1000:10.1f} {r['mean'] * 1000:9.1f} {r['stddev'] * 1000:6.1f} "
          f"{cpu(r) * 1000:7.1f} {kb / 1024:7.1f} MB")
verdict = lambda ratio: "met" if ratio <= 1.5 else "NOT met"
print()
print(f"start-up, less the splash wait: {time_ratio:.2f}x the bare window's time, "
      f"{cpu_ratio:.2f}x its CPU (goal <= 1.5x): {verdict(max(time_ratio, cpu_ratio))}")
print(f"peak memory:                    {memory_ratio:.2f}x the bare window (goal <= 1.5x): {verdict(memory_ratio)}")
EOF
