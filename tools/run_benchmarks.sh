#!/usr/bin/env bash
# run_benchmarks.sh BUILD_DIR
# Runs every benchmark built in BUILD_DIR/bench, one after another, and
# prints each one's goals beside their figures as the benchmark reports them
# ("goal: ... met" or "not met"), then a summary of all. A benchmark exits 0
# when it ran and met its goals, 1 when it ran and missed one, anything else
# when it could not run. This script exits non-zero only when a benchmark
# could not run: a goal missed is reported, not a failure of the run.
#
# Each benchmark runs with a settings folder and a temporary folder of its
# own inside one scratch folder, removed at the end; its whole output is kept
# in BUILD_DIR/bench-logs/<name>.log.
set -uo pipefail
build=${1:?build dir}
build=$(cd "$build" && pwd)
logs="$build/bench-logs"
mkdir -p "$logs"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tallyglass-bench-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM

benchmarks=$(find "$build/bench" -maxdepth 1 -type f -perm -u+x -name '*_bench' | sort)
if [ -z "$benchmarks" ]; then
  echo "no benchmarks in $build/bench" >&2
  exit 1
fi

summary=()
failed=0
for bin in $benchmarks; do
  name=$(basename "$bin")
  log="$logs/$name.log"
  work="$scratch/$name"
  mkdir -p "$work/settings" "$work/tmp"
  echo "== $name"
  start=$SECONDS
  # Line by line, so that each figure shows as it comes.
  TMPDIR="$work/tmp" TALLYGLASS_CONFIG_DIR="$work/settings" stdbuf -oL "$bin" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  took=$((SECONDS - start))
  goals=$(grep '^goal: ' "$log" | sed 's/^goal: //')
  missed=$(grep -c '^goal: .*: not met$' "$log")
  if [ "$status" -eq 0 ] || { [ "$status" -eq 1 ] && [ "$missed" -gt 0 ]; }; then
    if [ -z "$goals" ]; then
      summary+=("$name (${took} s): ran; no goal, figures only (see $log)")
    else
      summary+=("$name (${took} s): ran")
      while IFS= read -r goal; do summary+=("    $goal"); done <<< "$goals"
    fi
  else
    failed=$((failed + 1))
    summary+=("$name (${took} s): FAILED TO RUN (exit status $status); see $log")
    while IFS= read -r goal; do [ -n "$goal" ] && summary+=("    $goal"); done <<< "$goals"
  fi
done

echo
echo "== Summary of the benchmarks"
printf '%s\n' "${summary[@]}"
met=$(printf '%s\n' "${summary[@]}" | grep -c ': met$')
not_met=$(printf '%s\n' "${summary[@]}" | grep -c ': not met$')
count=$(printf '%s\n' $benchmarks | wc -l)
echo "$count benchmarks, $((count - failed)) ran, $failed could not run; goals: $met met, $not_met not met"
[ "$failed" -eq 0 ]
