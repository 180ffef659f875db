#!/usr/bin/env bash
# Screenshots of the program in a desktop palette set the way a desktop sets it, through
# the qt6ct platform theme: the name dialog's refusal, the test window with a pick, and
# the results with a line reached by Tab. Run by hand (not a test); needs qt6ct, xvfb,
# xdotool and imagemagick:
#   with_xvfb.sh palette_screenshots.sh <testron> <sample data folder> <colour scheme> <out prefix>
# The colour scheme is a qt6ct scheme file (/usr/share/qt6ct/colors/darker.conf, or
# tests/e2e/high-contrast.conf).
set -euo pipefail
testron=$1 data=$2 scheme=$3 out=$4

work=$(mktemp -d)
trap 'kill "$program" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$data"/ini "$data"/?.rtf "$work"
printf '[results]\nask_name = true\n' >"$work/testron.conf"
mkdir -p "$work/config/qt6ct"
cat >"$work/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
custom_palette=true
color_scheme_path=$(realpath "$scheme")
style=Fusion
CONF

shoot() { import -window root "$out-$1.png"; }
(cd "$work" && XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct exec "$testron") &
program=$!
sleep 6            # the splash, then the name dialog
xdotool key Return # no name: the refusal
sleep 1
shoot name-refused
xdotool type --delay 30 "Иванова Мария"
xdotool key Return
sleep 2
xdotool key 2      # a pick (the focus goes to it), shown on the answers and the counter
sleep 1.5
shoot test-window
for key in Tab Tab Return; do  # by "Вперед" to "Закончить тест": the results
  xdotool key $key
  sleep 0.4
done
xdotool key Tab    # the next line, with its focus mark
sleep 1
shoot results
