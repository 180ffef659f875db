#!/usr/bin/env bash
# The program's command line as a user or a desktop launcher gives it, run inside a
# virtual X server (tests/e2e/with_xvfb.sh):
#   1. --help, --version and a folder that cannot be entered print, end and show nothing.
#      They run with no display at all, where any attempt at a window would abort the
#      program with another status.
#   2. A folder named on the command line is where the test's files are read from: started
#      elsewhere, the program reaches its test window (with its own icon), not the error box.
#   3. As root only: under a process limit that allows no second thread, the program still
#      starts (on the offscreen platform, which needs no thread of its own); it used to
#      end at once when its start-up thread could not be made.
# Also run by scripts/package-test.sh on the program unpacked from the Debian package.
#
#   run_command_line.sh <testron> <sample data folder> <expected version>
set -euo pipefail

testron=$1 data=$2 version=$3
source "$(dirname "$0")/program_run.sh"

# Runs the program without a display; sets status, out and err.
run_without_display() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$testron" "$@" \
    >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

echo "== --help and --version"
for help in --help -h; do
  run_without_display "$help"
  [[ $status -eq 0 ]] || fail "$help gave status $status: $err"
  [[ $out == *"testron ПАПКА"* && $out == *"testron --version"* ]] || fail "$help printed: $out"
  [[ -z $err ]] || fail "$help wrote to stderr: $err"
done
run_without_display --version
[[ $status -eq 0 && $out == "testron (Тестрон) $version" ]] ||
  fail "--version gave status $status and printed: $out $err"

echo "== a folder that cannot be entered"
touch "$work/ini"
mkdir "$work/closed"
bad_folders=("$work/нет такой папки" "$work/ini")
messages=("папка «$work/нет такой папки» не найдена" "«$work/ini» — не папка")
if [[ $(id -u) -ne 0 ]]; then  # root enters every folder
  chmod 000 "$work/closed"
  bad_folders+=("$work/closed")
  messages+=("нет доступа к папке «$work/closed»")
fi
for i in "${!bad_folders[@]}"; do
  run_without_display "${bad_folders[$i]}"
  [[ $status -eq 2 ]] || fail "${bad_folders[$i]}: status $status, not 2: $err"
  [[ -z $out ]] || fail "${bad_folders[$i]}: printed to stdout: $out"
  [[ $err == "testron: ${messages[$i]}" ]] || fail "${bad_folders[$i]}: said: $err"
done

echo "== the test's folder on the command line"
mkdir "$work/урок 1" "$work/elsewhere"
cp "$data"/ini "$data"/[1-5].rtf "$work/урок 1/"
# Started in a folder without question files: only the named folder can give the test.
(cd "$work/elsewhere" && exec "$testron" "../урок 1") &
pid=$!
window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name '^Тестрон$' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  [[ -z $(xdotool search --onlyvisible --name '^testron$' 2>/dev/null) ]] ||
    fail "the error box came: the files were not read from the named folder"
  kill -0 "$pid" 2>/dev/null || fail "the program ended without a test window"
  sleep 0.1
done
[[ -n $window ]] || fail "no test window"
echo "test window up"
# The program's window icon, in both sizes it is built with.
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[[ $icons == *"Icon (48 x 48)"*"Icon (128 x 128)"* ]] || fail "window icons: $icons"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

other=(setpriv --reuid=61010 --regid=61010 --clear-groups)
if [[ $(id -u) -eq 0 ]] && "${other[@]}" test -x "$testron"; then
  echo "== no thread to spare"
  chmod -R a+rX "$work"
  status=0
  # The sanitizers' leak check at exit would need a thread of its own.
  (cd "$work/урок 1" && timeout 6 "${other[@]}" \
    env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    bash -c 'ulimit -u 1; export QT_QPA_PLATFORM=offscreen; exec "$0"' "$testron") \
    >"$work/out" 2>"$work/err" || status=$?
  # Still running when the time ran out: the splash and the test window came and waited.
  [[ $status -eq 124 ]] || fail "under a thread limit: status $status: $(cat "$work/err")"
  ! grep -q "terminate called" "$work/err" || fail "under a thread limit: $(cat "$work/err")"
fi
echo "PASS"
