#!/usr/bin/env bash
# check_package.sh BUILD_DIR
# Does outside the tree what a user of the installed library does: installs
# the library built in BUILD_DIR into a temporary prefix, builds the README's
# programs once with the README's CMake file (find_package) and once with
# pkg-config, builds the examples with CMake, and runs them on the sample
# records. Every ```cpp block of the README is compiled and every ```cmake
# block configured, so the README stays true. Nothing of the source tree is on
# an include path.
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tallyglass-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
jobs=${JOBS:-$(nproc)}
# The user's own settings must not change what the programs write.
export TALLYGLASS_CONFIG_DIR=$work/settings
sample=$top/tests/recordstore/data/lc_sandburg_bibliographic.mrc

# step LOG COMMAND...: runs the command with its output in LOG, shown when it fails.
step() {
  local log=$1
  shift
  if ! "$@" > "$log" 2>&1; then
    echo "package: failed: $*" >&2
    tail -40 "$log" >&2
    exit 1
  fi
}

step "$work/install.log" cmake --install "$build" --prefix "$prefix"
if find "$prefix" -name '*_internal.h' | grep . >&2; then
  echo "package: a folder-private header was installed" >&2
  exit 1
fi
pc=$(find "$prefix" -name tallyglass.pc)
libdir=$(dirname "$(dirname "$pc")")
export PKG_CONFIG_PATH=$libdir/pkgconfig
# A shared library is found where it was installed.
export LD_LIBRARY_PATH=$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
echo "package: installed $(find "$prefix" -type f | wc -l) files; pkg-config tallyglass $(pkg-config --modversion tallyglass)"

# A shared library exports the public classes and nothing else of ours.
for so in "$libdir"/libtallyglass.so*; do
  [ -f "$so" ] && [ ! -L "$so" ] || continue
  leaked=$(nm -DC --defined-only "$so" | grep -F 'marc::' |
             grep -vE ' (typeinfo (name )?for |vtable for )?marc::(Utf8MarcRecordClass|Utf8CharClass|MarcError)(::|$)' || true)
  if [ -n "$leaked" ]; then
    echo "package: $(basename "$so") exports more than the public classes:" >&2
    echo "$leaked" | head -20 >&2
    exit 1
  fi
done

# The README's code blocks, each in a file of its own: a C++ block under the
# name its first line gives ("// quick_start.cpp: ..."), a CMake block as the
# CMakeLists.txt of a folder of its own.
readme=$work/readme
mkdir -p "$readme"
awk -v dir="$readme" '
  /^```(cpp|cmake)$/ { lang = substr($0, 4); blocks++; file = ""; next }
  /^```/ { lang = ""; next }
  lang == "cpp" && file == "" {
    file = dir "/" (match($0, /^\/\/ [A-Za-z0-9_]+\.cpp/) ? substr($0, 4, RLENGTH - 3) : "snippet_" blocks ".cpp")
  }
  lang == "cmake" && file == "" {
    system("mkdir -p " dir "/cmake_" blocks)
    file = dir "/cmake_" blocks "/CMakeLists.txt"
  }
  lang != "" { print > file }
' "$top/README.md"
programs=("$readme"/*.cpp)
cmake_files=("$readme"/cmake_*/CMakeLists.txt)
[ -f "${programs[0]}" ] && [ -f "${cmake_files[0]}" ] || {
  echo "package: the README holds no C++ or no CMake block" >&2
  exit 1
}

# run_quick_start PROGRAM: MARCXML of the sample's one record.
run_quick_start() {
  local out
  out=$("$1" "$sample")
  [ "$(grep -c '<marc:record>' <<< "$out")" = 1 ] || {
    echo "package: $1 did not write the sample record as MARCXML" >&2
    exit 1
  }
}

# With CMake: each README CMake file, beside the README's programs.
for cmake_file in "${cmake_files[@]}"; do
  dir=$(dirname "$cmake_file")
  cp "${programs[@]}" "$dir/"
  step "$dir/configure.log" cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix"
  step "$dir/build.log" cmake --build "$dir/build" -j "$jobs"
  if [ -x "$dir/build/quick_start" ]; then
    run_quick_start "$dir/build/quick_start"
    quick_start_cmake=yes
  fi
done
[ "${quick_start_cmake:-}" = yes ] || { echo "package: no README CMake file builds quick_start" >&2; exit 1; }
echo "package: README programs built with find_package(Tallyglass) and run"

# With pkg-config: every README program, warnings as errors.
mkdir -p "$work/pkg-config"
for program in "${programs[@]}"; do
  name=$(basename "$program" .cpp)
  if grep -q 'int main' "$program"; then
    # shellcheck disable=SC2046 # the flags are words
    step "$work/pkg-config/$name.log" c++ -Wall -Wextra -Werror "$program" \
      $(pkg-config --cflags --libs tallyglass) -o "$work/pkg-config/$name"
  else
    # shellcheck disable=SC2046
    step "$work/pkg-config/$name.log" c++ -Wall -Wextra -Werror -c "$program" \
      $(pkg-config --cflags tallyglass) -o "$work/pkg-config/$name.o"
  fi
done
run_quick_start "$work/pkg-config/quick_start"
echo "package: README programs built with pkg-config and run"

# The examples, built as any program outside the tree, and run.
step "$work/examples-configure.log" cmake -S "$top/examples" -B "$work/examples" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix"
step "$work/examples-build.log" cmake --build "$work/examples" -j "$jobs"
"$top/tests/examples/run_examples.sh" "$work/examples"
echo "package: all checks passed"
