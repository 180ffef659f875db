#!/usr/bin/env bash
# End-to-end test of a run that does not end by the student's hand, with results kept
# (testron.conf and a marked results folder), run inside a virtual X server:
#   1. SIGKILL after a pick: the record is there, marked interrupted, with the pick;
#   2. SIGTERM after a pick (a logout, a shutdown): the program ends at once with status 0
#      and the record is final, closed-unfinished, with the pick;
#   3. SIGTERM during the splash: no test window, no record;
#   4. the same when the name is asked: the program ends without asking it.
# Every wait has a deadline, so a program that hangs fails the test instead of stalling it.
#
#   run_killed.sh <testron> <sample data folder>
set -euo pipefail

testron=$1 data=$2
source "$(dirname "$0")/program_run.sh"


wait_for_window() {  # name, tenths of a second
  local id
  for _ in $(seq "$2"); do
    id=$(find_window "$1")
    if [[ -n $id ]]; then echo "$id"; return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

wait_for_exit() {  # tenths of a second; sets status
  for _ in $(seq "$1"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  status=0
  wait "$pid" || status=$?
  pid=
}

# The records in the test's results folder; each run uses a folder of its own.
records() { find "$1/results" -name '*.json' 2>/dev/null; }

# Waits until the one record holds `text` (the record is written off the GUI thread).
wait_for_record() {  # folder, text
  for _ in $(seq 100); do
    [[ $(records "$1" | wc -l) -eq 1 ]] && grep -q -- "$2" "$(records "$1")" && return 0
    sleep 0.1
  done
  return 1
}

prepare() {  # folder
  mkdir -p "$1/results"
  cp "$data"/ini "$data"/[1-5].rtf "$1/"
  printf '[results]\nfolder = results    ; where records go\n' >"$1/testron.conf"
  : >"$1/results/.testron-results"  # what `testron-results --init` makes
}

start() {  # folder
  (cd "$1" && exec env XDG_DATA_HOME="$work/data" "$testron") &
  pid=$!
}

# Picks the first answer of question 1 with the keyboard, as a student would.
pick_first_answer() {  # test window
  timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool key --clearmodifiers 1
}

picked='"picked": [0-4]'

echo "== SIGKILL after a pick: the record says interrupted and holds the pick"
prepare "$work/killed"
start "$work/killed"
window=$(wait_for_window Тестрон 150) || fail "no test window"
wait_for_record "$work/killed" '"ending": "interrupted"' || fail "no record once the test window is up"
pick_first_answer "$window"
wait_for_record "$work/killed" "$picked" || fail "the record does not follow the pick"
kill -9 "$pid"
wait_for_exit 50
record=$(records "$work/killed")
grep -q '"ending": "interrupted"' "$record" || fail "the killed run's record is not interrupted"
grep -q "$picked" "$record" || fail "the killed run's record lost the pick"
echo "killed run left its record: interrupted, with the pick"

echo "== SIGTERM after a pick: the run ends the orderly way"
prepare "$work/terminated"
start "$work/terminated"
window=$(wait_for_window Тестрон 150) || fail "no test window"
pick_first_answer "$window"
wait_for_record "$work/terminated" "$picked" || fail "the record does not follow the pick"
kill -TERM "$pid"
wait_for_exit 100
[[ $status -eq 0 ]] || fail "SIGTERM gave status $status"
[[ $(records "$work/terminated" | wc -l) -eq 1 ]] || fail "not one record for the run"
record=$(records "$work/terminated")
grep -q '"ending": "closed-unfinished"' "$record" || fail "SIGTERM left no final record"
grep -q "$picked" "$record" || fail "the final record lost the pick"
echo "terminated run ended with status 0 and a final record"

# SIGTERM while the splash stands, in a folder prepared beforehand: the program ends with
# status 0, having shown no test and written no record.
terminate_during_splash() {  # folder
  start "$1"
  wait_for_window Form2 100 >/dev/null || fail "no splash window"
  kill -TERM "$pid"
  wait_for_exit 100
  [[ $status -eq 0 ]] || fail "SIGTERM during the splash gave status $status"
  [[ -z $(records "$1") ]] || fail "a record of a test never shown"
}

echo "== SIGTERM during the splash: no test, no record"
prepare "$work/early"
terminate_during_splash "$work/early"

echo "== SIGTERM during the splash, the name asked: no name dialog"
prepare "$work/early-name"
printf 'ask_name = true\n' >>"$work/early-name/testron.conf"
terminate_during_splash "$work/early-name"
echo "PASS"
