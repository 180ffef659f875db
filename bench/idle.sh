#!/usr/bin/env bash
# What a running test costs while the student reads: the CPU time the real program uses over
# a minute with its test window up (one clock tick a second), from /proc/<pid>/stat, under a
# private Xvfb. The X server's own CPU time over the same minute is shown beside it: it
# does the drawing the program asks for. Reports; never fails on a figure.
#
#   bench/idle.sh [build folder]           (default: build/bench, the `bench` preset's)
#   IDLE_SECONDS=60 bench/idle.sh          # length of the measurement
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
seconds=${IDLE_SECONDS:-60}
testron=$build/app/testron
[[ -x $testron ]] || { echo "idle: $testron is missing; build it: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "idle: xdotool is missing (scripts/install-deps.sh)" >&2; exit 1; }

# shellcheck source=bench/xvfb.sh
source "$root/bench/xvfb.sh"
pid=
cleanup() {
  if [[ -n $pid ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  stop_xvfb
}
trap cleanup EXIT
start_xvfb

cd "$root/data"
"$testron" &
pid=$!
# The test window comes after the four-second splash.
for _ in $(seq 200); do
  [[ -n $(xdotool search --onlyvisible --name '^Тестрон$' 2>/dev/null) ]] && break
  kill -0 "$pid" 2>/dev/null || { echo "idle: the program ended before its test window came" >&2; exit 1; }
  sleep 0.1
done
[[ -n $(xdotool search --onlyvisible --name '^Тестрон$' 2>/dev/null) ]] || { echo "idle: no test window" >&2; exit 1; }
sleep 2  # let the first paint and the start-up work finish

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); measuring ${seconds} s"
program_before=$(cpu_seconds "$pid")
server_before=$(cpu_seconds "$xvfb_pid")
sleep "$seconds"
program_after=$(cpu_seconds "$pid")
server_after=$(cpu_seconds "$xvfb_pid")
peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")

awk -v p0="$program_before" -v p1="$program_after" -v x0="$server_before" -v x1="$server_after" \
  -v s="$seconds" -v kb="$peak_kb" 'BEGIN {
  program = (p1 - p0) / s * 100
  printf "program:   %.2f s CPU in %d s = %.3f %% of one core (goal < 0.5 %%): %s\n", p1 - p0, s, program,
         program < 0.5 ? "met" : "NOT met"
  printf "X server:  %.2f s CPU in %d s = %.3f %% of one core\n", x1 - x0, s, (x1 - x0) / s * 100
  printf "program peak memory so far (VmHWM): %.1f MB\n", kb / 1024
}'
