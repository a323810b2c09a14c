#!/bin/bash
# Times how soon the desktop program shows the first pair of a before-and-after
# file of 20,000 and of 100,000 pairs, against the review core's own load of
# the same file and a warm `cat file > /dev/null` run in the same iteration,
# and prints the ratios (min, median and max over the iterations).
#
#   tools/time_first_pair.sh [--xvfb] [benchmark options...]
#
# The window runs on Qt's offscreen platform, or with --xvfb on a virtual X
# display (Xvfb, which make deps installs), where the caption and the panes
# really go to an X server. It builds the release benchmarks first (as make
# bench does) and needs a few hundred MB in the temporary folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench_dir=$root/build/bench
use_xvfb=no
if [ "${1:-}" = --xvfb ]; then use_xvfb=yes; shift; fi

cmake -S "$root" -B "$bench_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARC_BUILD_TESTS=OFF \
  -DMARC_BUILD_BENCH=ON > /dev/null
cmake --build "$bench_dir" --target reviewapp_window_bench > /dev/null

if [ "$use_xvfb" = no ]; then
  QT_QPA_PLATFORM=offscreen "$bench_dir/bench/reviewapp_window_bench" "$@"
  exit
fi

command -v Xvfb > /dev/null || { echo "time_first_pair: Xvfb is missing (make deps)" >&2; exit 1; }
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2> /dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
DISPLAY=$display QT_QPA_PLATFORM=xcb "$bench_dir/bench/reviewapp_window_bench" "$@"
