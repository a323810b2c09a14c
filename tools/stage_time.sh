#!/usr/bin/env bash
# stage_time.sh NAME COMMAND...   runs COMMAND; when MARC_STAGE_TIMES names a
#                                 file, adds a line to it with NAME, the
#                                 seconds it took and how it ended
# stage_time.sh --report          prints the lines of that file as a table
# `make test` uses it to print the time of each of its stages at its end.
set -uo pipefail
times=${MARC_STAGE_TIMES:-}

if [ "${1:-}" = "--report" ]; then
  [ -n "$times" ] && [ -f "$times" ] || exit 0
  echo
  echo "== Time of each stage"
  total=0
  while IFS=$'\t' read -r name seconds status; do
    printf '%-32s %5d s  %s\n' "$name" "$seconds" "$status"
    total=$((total + seconds))
  done < "$times"
  printf '%-32s %5d s  (%d min %02d s)\n' "total" "$total" $((total / 60)) $((total % 60))
  exit 0
fi

name=${1:?stage name}
shift
start=$(date +%s)
"$@"
status=$?
if [ -n "$times" ]; then
  outcome=ok
  [ "$status" -eq 0 ] || outcome="FAILED (exit status $status)"
  printf '%s\t%d\t%s\n' "$name" $(($(date +%s) - start)) "$outcome" >> "$times"
fi
exit "$status"
