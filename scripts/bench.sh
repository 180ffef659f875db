#!/usr/bin/env bash
# Builds the optimised tree with the benchmarks (the `bench` preset) and runs them. They
# report figures and never fail on one; docs/performance.md explains each and holds the
# last figures taken.
#
#   scripts/bench.sh              all of them (about five minutes)
#   scripts/bench.sh reading      reading, layout and test assembly throughput; scaling
#   scripts/bench.sh compare      testron-check against unrtf and pandoc on 20 MB
#   scripts/bench.sh startup      start-up time and peak memory against a bare Qt window;
#                                 exec to the splash on screen against the same window;
#                                 testron-check's fixed start against a bare Qt program
#   scripts/bench.sh idle         CPU used by a running test over a minute
#   scripts/bench.sh tick         what one clock tick repaints
#
# Generated documents go to $TMPDIR/testron-bench (else /tmp/testron-bench); the last
# reading figures to build/bench/results/reading.json.
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-all}
case $what in
  all | reading | compare | startup | idle | tick) ;;
  *)
    echo "usage: scripts/bench.sh [all|reading|compare|startup|idle|tick]" >&2
    exit 2
    ;;
esac

./scripts/install-deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench
build=build/bench

run() { [[ $what == all || $what == "$1" ]]; }

if run reading; then
  echo "== reading, layout and test assembly"
  mkdir -p "$build/results"
  "$build/bench/reading_bench" --benchmark_out="$build/results/reading.json" \
    --benchmark_out_format=json
  echo
  bench/scaling.py "$build/results/reading.json"
fi
if run compare; then
  echo "== testron-check against unrtf and pandoc"
  bench/compare.sh "$build"
fi
if run startup; then
  echo "== start-up and peak memory"
  bench/startup.sh "$build"
  echo
  echo "== exec to the splash on screen"
  bench/splash_start.py "$build"
  echo
  echo "== testron-check's fixed start"
  bench/check_start.py "$build"
fi
if run idle; then
  echo "== idle cost of a running test"
  bench/idle.sh "$build"
fi
if run tick; then
  echo "== what one clock tick repaints"
  (cd data && QT_QPA_PLATFORM=offscreen "../$build/bench/tick_repaint")
fi
