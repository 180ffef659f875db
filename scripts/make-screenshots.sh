#!/usr/bin/env bash
# Takes the screenshots in docs/ from the real program on the sample question set, under a
# virtual X server with a window manager, so that the windows wear their frames:
#   docs/splash.png       the splash window
#   docs/test-window.png  the test window, framed, after two answers and a minute
#   docs/results.png      the results screen, framed
#   docs/desktop-splash.png  the whole screen during the splash: no task-bar entry for it
#   docs/desktop.png      the whole screen with the test window centred and the task bar
# The window manager is icewm (apt-get install icewm): it is needed for the pictures only,
# never for the tests. Without it the windows are taken without frames.
#
#   scripts/make-screenshots.sh [testron binary]      (default: build/dev/app/testron)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} != --inside ]]; then
  exec bash tests/e2e/with_xvfb.sh bash "$0" --inside "${1:-build/dev/app/testron}"
fi
testron=$(realpath "$2")
docs=$PWD/docs
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
wait_for_window() {  # name
  for _ in $(seq 150); do
    local id
    id=$(find_window "$1")
    if [[ -n $id ]]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "make-screenshots: no window $1" >&2
  return 1
}

# The window's frame on screen, as ImageMagick's crop geometry: WxH+X+Y.
frame_geometry() {  # window
  local X Y WIDTH HEIGHT SCREEN WINDOW left=0 right=0 top=0 bottom=0 extents
  eval "$(xdotool getwindowgeometry --shell "$1")"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  if [[ -n $extents ]]; then IFS=, read -r left right top bottom <<<"$extents"; fi
  echo "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))"
}

shot() {  # geometry, file
  import -window root -crop "$1" +repage -depth 8 "PNG24:$2"
}

if command -v icewm >/dev/null; then
  icewm >/dev/null 2>&1 &
  pids+=($!)
  sleep 2
else
  echo "make-screenshots: no icewm; the windows are taken without frames" >&2
fi

cp data/ini data/[1-5].rtf "$work/"
(cd "$work" && exec "$testron") &
pids+=($!)

splash=$(wait_for_window Form2)
sleep 0.5
shot "$(frame_geometry "$splash")" "$docs/splash.png"
import -window root -depth 8 "PNG24:$docs/desktop-splash.png"

window=$(wait_for_window Тестрон)
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
# Question 1: the second answer; question 2: the fourth; the focus stays on it.
xdotool key 2 Tab Return
sleep 0.3
xdotool key 4
sleep 60  # a minute on the clock
shot "$(frame_geometry "$window")" "$docs/test-window.png"
import -window root -depth 8 "PNG24:$docs/desktop.png"

xdotool key Tab Tab Tab Return  # "Закончить тест"
sleep 0.5
shot "$(frame_geometry "$window")" "$docs/results.png"
echo "make-screenshots: wrote docs/splash.png, test-window.png, results.png, desktop*.png"
