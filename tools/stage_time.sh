#!/usr/bin/env bash
# stage_time.sh NAME COMMAND...   runs COMMAND; when MARC_STAGE_TIMES names a
#                                 file, adds a line to it with NAME, the
#                                 seconds it took, the processor seconds its
#                                 processes used and how it ended
# stage_time.sh --report          prints the lines of that file as a table
# `make test` uses it to print the time of each of its stages at its end.
set -uo pipefail
times=${MARC_STAGE_TIMES:-}

if [ "${1:-}" = "--report" ]; then
  [ -n "$times" ] && [ -f "$times" ] || exit 0
  echo
  echo "== Time of each stage (and the processor time its processes used)"
  total=0
  total_cpu=0
  while IFS=$'\t' read -r name seconds cpu status; do
    printf '%-32s %5d s  (%6d s of processor)  %s\n' "$name" "$seconds" "$cpu" "$status"
    total=$((total + seconds))
    total_cpu=$((total_cpu + cpu))
  done < "$times"
  printf '%-32s %5d s  (%6d s of processor)  %d min %02d s\n' "total" "$total" "$total_cpu" \
    $((total / 60)) $((total % 60))
  exit 0
fi

# The user and system time of this shell's finished children, in seconds
# (fields 16 and 17 of its /proc stat line, in clock ticks).
children_seconds() {
  awk -v ticks="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%d\n", ($14 + $15) / ticks }' "/proc/$$/stat"
}

name=${1:?stage name}
shift
start=$(date +%s)
cpu_start=$(children_seconds)
"$@"
status=$?
if [ -n "$times" ]; then
  outcome=ok
  [ "$status" -eq 0 ] || outcome="FAILED (exit status $status)"
  printf '%s\t%d\t%d\t%s\n' "$name" $(($(date +%s) - start)) $(($(children_seconds) - cpu_start)) \
    "$outcome" >> "$times"
fi
exit "$status"
