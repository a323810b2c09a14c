#!/bin/bash
# Pictures the Tallyglass window showing the first pair of examples/sample.bna,
# on a virtual X display, and writes a PNG.
#
#   tools/screenshot.sh [out.png] [pair number] [program] [screen size]
#
# The pair is reached with Jump to, as a user would; the screen size is
# given as in "1600x1000".
#
# The program runs on a copy of the sample with a settings folder of its own,
# so neither the sample nor the user's settings change. It needs Xvfb,
# xdotool and ImageMagick (make deps installs them) and a built program
# (make build).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-tallyglass.png}
pair=${2:-1}
program=${3:-$root/build/release/src/reviewapp/qt/tallyglass}
screen=${4:-1600x1000}

for tool in Xvfb xdotool import; do
  command -v "$tool" > /dev/null || { echo "screenshot: $tool is missing (make deps)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshot: no program at $program (make build)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$root/examples/sample.bna" "$work/"
mkdir "$work/settings"

# Xvfb picks a free display and tells its number on the descriptor given.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "screenshot: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

TALLYGLASS_CONFIG_DIR="$work/settings" QT_QPA_PLATFORM=xcb \
  "$program" "$work/sample.bna" > "$work/program.log" 2>&1 &
program_pid=$!

# The main window names the pair it shows; the options dialog shows at every
# start and is closed the way a user would, with Escape.
window=$(timeout 30 xdotool search --sync --name '^Viewing 1 of ' | head -n1)
options=$(timeout 10 xdotool search --sync --name '^Tallyglass options$' | head -n1)
xdotool windowfocus --sync "$options" key Escape
sleep 1
if [ "$pair" != 1 ]; then
  xdotool windowfocus --sync "$window" key alt+j
  input=$(timeout 10 xdotool search --sync --name '^Jump to another record$' | head -n1)
  xdotool windowfocus --sync "$input" type "$pair"
  xdotool key Return
fi
sleep 1.5

import -window "$window" "$out"
echo "screenshot: $out (window $window on $DISPLAY)"
