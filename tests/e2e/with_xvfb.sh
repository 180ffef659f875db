#!/usr/bin/env bash
# Runs a command inside a virtual X server of its own (1024x768, 24-bit).
# Xvfb picks the display number itself (-displayfd) and holds it from the start, so
# servers started at the same moment, by this project or anything else on the machine,
# never share one. -noreset keeps it from resetting whenever its last client leaves: a
# short-lived client such as xdotool is often the only one, and a program connecting
# during that reset is refused ("could not connect to display").
#   with_xvfb.sh <command> [arguments...]
set -euo pipefail

scratch=$(mktemp -d)
server=
cleanup() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/log" &
server=$!
# The server writes its display number once it accepts clients.
for _ in $(seq 100); do
  [[ -s $scratch/display ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
number=$(tr -dc '0-9' <"$scratch/display")
if [[ -z $number ]]; then
  echo "with_xvfb: the virtual X server did not start:" >&2
  cat "$scratch/log" >&2
  exit 1
fi

status=0
DISPLAY=:$number "$@" || status=$?
exit "$status"
