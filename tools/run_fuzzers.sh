#!/usr/bin/env bash
# run_fuzzers.sh BUILD_DIR SECONDS
# Runs every libFuzzer target built in BUILD_DIR/fuzz for SECONDS each, several
# at a time, starting from its committed corpus (fuzz/corpus/<target>) copied
# to a scratch folder so the committed seeds stay as they are. Fails when any
# target finds a crash, a leak or a sanitizer report; the reproducer is kept
# in the scratch folder and its path printed.
set -euo pipefail
build=${1:?build dir}
seconds=${2:-30}
top=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-smoke.XXXXXX")
jobs=${FUZZ_JOBS:-$(nproc)}

run_one() {
  local bin=$1 name work
  name=$(basename "$bin")
  work="$scratch/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [ -d "$top/fuzz/corpus/$name" ]; then cp -r "$top/fuzz/corpus/$name/." "$work/corpus/"; fi
  # Each target reads settings from a folder of its own.
  mkdir -p "$work/settings"
  if TALLYGLASS_CONFIG_DIR="$work/settings" "$bin" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$work/artifacts/" \
      "$work/corpus" > "$work/log" 2>&1; then
    echo "fuzz $name: ok ($(grep -o 'Done [0-9]* runs' "$work/log" | tail -1))"
  else
    echo "fuzz $name: FAILED; log $work/log, reproducer in $work/artifacts/"
    tail -40 "$work/log"
    return 1
  fi
}
export -f run_one
export scratch seconds top

targets=$(find "$build/fuzz" -maxdepth 1 -type f -perm -u+x -name '*_fuzz' | sort)
[ -n "$targets" ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }
if printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}; then
  rm -rf "$scratch"
else
  exit 1
fi
