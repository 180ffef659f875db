#!/usr/bin/env bash
# End-to-end test of the real program, run inside a virtual X server (tests/e2e/with_xvfb.sh):
#   1. with the sample set: the splash first, the test window after the wait, the splash
#      gone, "Закончить тест" gives the results, closing the window gives status 0;
#   2. with no question files: the error box over the splash, no test window, status 1.
# Every wait has a deadline, so a program that hangs fails the test instead of stalling it.
#
#   run_testron.sh <testron> <sample data folder> <close_window> <screenshot folder>
set -euo pipefail

testron=$1 data=$2 close_window=$3 shots=$4
mkdir -p "$shots"
source "$(dirname "$0")/program_run.sh"
now() { date +%s.%N; }
later_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Visible windows titled exactly $1 (the splash "Form2", the test window, the error box).

wait_for_window() {  # name, seconds
  local deadline id
  deadline=$(awk -v t="$(now)" -v s="$2" 'BEGIN { printf "%.3f", t + s }')
  while :; do
    id=$(find_window "$1")
    if [[ -n $id ]]; then echo "$id"; return 0; fi
    later_than "$(now)" "$deadline" && return 1
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
}

wait_until_gone() {  # name, seconds
  local tries=$(($2 * 10))
  while [[ -n $(find_window "$1") ]]; do
    ((tries-- > 0)) || return 1
    sleep 0.1
  done
}

wait_for_exit() {  # seconds; sets status (run in this shell: only it can wait for pid)
  local tries=$(($1 * 10))
  while kill -0 "$pid" 2>/dev/null; do
    ((tries-- > 0)) || fail "the program did not end"
    sleep 0.1
  done
  status=0
  wait "$pid" || status=$?
  pid=
}

# Pure blue pixels (the results are in large blue type) in a part of a window.
blue_pixels() {  # window, geometry
  import -window "$1" -crop "$2" +repage -depth 8 txt:- 2>/dev/null | grep -c '#0000FF' || true
}

# The program runs without XDG_RUNTIME_DIR, as in a session started through su; what it
# writes to the terminal is kept (and still shown) to check that Qt's set-up note is not.
start() {  # folder, arguments
  local folder=$1
  shift
  (cd "$folder" && exec env -u XDG_RUNTIME_DIR "$testron" "$@" 2> >(tee -a "$work/stderr" >&2)) &
  pid=$!
  started=$(now)
}

echo "== the sample set: splash, test, results, close"
mkdir "$work/sample"
cp "$data"/ini "$data"/[1-5].rtf "$work/sample/"
# The command line is ignored, Qt's own options too: were this one honoured, no window
# would reach the X server.
start "$work/sample" -platform offscreen
splash=$(wait_for_window Form2 10) || fail "no splash window"
eval "$(xdotool getwindowgeometry --shell "$splash")"
# Centred on the 1024 x 768 screen: ((1024 - 292) / 2, (768 - 273) / 2).
[[ "$X,$Y $WIDTH x $HEIGHT" == "366,247 292 x 273" ]] || fail "splash at $X,$Y, $WIDTH x $HEIGHT"
[[ -z $(find_window Тестрон) ]] || fail "the test window came before the splash"
import -window root "$shots/splash.png"

test_window=$(wait_for_window Тестрон 15) || fail "no test window after the splash"
waited=$(awk -v a="$(now)" -v b="$started" 'BEGIN { printf "%.2f", a - b }')
later_than "$waited" 3.9 || fail "the test window came ${waited}s after start, within the splash wait"
# The splash goes as the test window comes; the display server may take a moment.
wait_until_gone Form2 5 || fail "the splash is still up under the test window"
echo "test window ${waited}s after start"

# The results' top line (Label2) lies at 52,80 in the window, 653 x 57.
results_area=653x57+52+80
[[ $(blue_pixels "$test_window" $results_area) -eq 0 ]] || fail "results shown before the end"
eval "$(xdotool getwindowgeometry --shell "$test_window")"
[[ "$X,$Y" == "131,152" ]] || fail "test window at $X,$Y, not centred"
# "Закончить тест": 217 x 25 at 176,40 on the panel at 160,368.
xdotool mousemove $((X + 160 + 176 + 108)) $((Y + 368 + 40 + 12)) click 1
shown=0
for _ in $(seq 10); do
  shown=$(blue_pixels "$test_window" $results_area)
  ((shown > 50)) && break
  sleep 0.2
done
((shown > 50)) || fail "no results after Закончить тест"
import -window root "$shots/results.png"

"$close_window" "$test_window"
wait_for_exit 10
[[ $status -eq 0 ]] || fail "closing the test window gave status $status"
echo "closed with status 0"

echo "== no question files: the error box over the splash, status 1"
mkdir "$work/empty"
cp "$data"/ini "$work/empty/"
start "$work/empty"
wait_for_window Form2 10 >/dev/null || fail "no splash window"
box=$(wait_for_window testron 15) || fail "no error box"
[[ -n $(find_window Form2) ]] || fail "the splash is not behind the error box"
import -window root "$shots/error-box.png"
"$close_window" "$box"
wait_for_exit 10
[[ -z $(find_window Тестрон) ]] || fail "the test window was shown"
[[ $status -eq 1 ]] || fail "a failed start gave status $status"
echo "failed start ended with status 1"

! grep -q XDG_RUNTIME_DIR "$work/stderr" 2>/dev/null || fail "Qt's runtime folder note reached the terminal"
echo "PASS"
