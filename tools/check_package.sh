#!/usr/bin/env bash
# check_package.sh BUILD_DIR
# Does outside the tree what a user of the installed library does: installs
# the library built in BUILD_DIR (static or shared) into a temporary prefix,
# builds the README's programs once with the README's CMake file
# (find_package) and once with pkg-config, builds tests/package/every_member,
# which calls every public member of the record object and the character
# object, the same two ways, builds the examples with CMake, and runs them all
# on the sample records. Every ```cpp block of the README is compiled and
# every ```cmake block configured, so the README stays true. Nothing of the
# source tree is on an include path.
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
includedir=$prefix/include
export PKG_CONFIG_PATH=$libdir/pkgconfig
# A shared library is found where it was installed.
export LD_LIBRARY_PATH=$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
shared=no
if compgen -G "$libdir/libtallyglass.so*" > /dev/null; then shared=yes; fi
echo "package: installed $(find "$prefix" -type f | wc -l) files (shared: $shared);" \
  "pkg-config tallyglass $(pkg-config --modversion tallyglass)"

# The installed headers find each other relative to themselves: each one
# compiles on its own with nothing but the prefix's include folder on the
# include path, behind a folder of a program's own headers that has every
# installed header's short path (util/marc_error.h, ...), each an #error.
headers=()
while IFS= read -r header; do headers+=("${header#"$includedir"/}"); done \
  < <(find "$includedir/tallyglass" -name '*.h' | sort)
own=$work/own-headers
for header in "${headers[@]}"; do
  mkdir -p "$(dirname "$own/${header#tallyglass/}")"
  echo "#error a program's own ${header#tallyglass/} was included" > "$own/${header#tallyglass/}"
done
mkdir -p "$work/headers"
for header in "${headers[@]}"; do
  echo "#include <$header>" > "$work/headers/$(tr / _ <<< "$header").cpp"
done
step "$work/headers.log" xargs -P "$jobs" -I {} c++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only \
  -I "$own" -I "$includedir" {} < <(printf '%s\n' "$work"/headers/*.cpp)
echo "package: ${#headers[@]} headers compile alone as <tallyglass/...>, beside a program's own of the same names"

# A shared library exports the public classes and nothing else of ours: the
# inline code of the installed headers calls only members of those classes,
# as every_member below shows.
public_classes=' (typeinfo (name )?for |vtable for )?marc::(Utf8MarcRecordClass|Utf8CharClass|MarcError)(::|$)'
for so in "$libdir"/libtallyglass.so*; do
  [ -f "$so" ] && [ ! -L "$so" ] || continue
  leaked=$(nm -DC --defined-only "$so" | grep -F 'marc::' | grep -vE "$public_classes" || true)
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

# run_every_member PROGRAM: every check it makes holds.
run_every_member() {
  step "$work/every_member-run.log" "$1" "$sample"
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

# Every public member, with CMake, and with pkg-config behind the program's
# own headers of the same short names as above. The pkg-config object is
# compiled without optimization, so that it names each member it calls; the
# members the headers declare public are held against it.
step "$work/package-configure.log" cmake -S "$top/tests/package" -B "$work/package" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix"
step "$work/package-build.log" cmake --build "$work/package" -j "$jobs"
run_every_member "$work/package/every_member"
# shellcheck disable=SC2046
step "$work/every_member-compile.log" c++ -O0 -Wall -Wextra -Werror -I "$own" \
  $(pkg-config --cflags tallyglass) -c "$top/tests/package/every_member.cpp" -o "$work/every_member.o"
# shellcheck disable=SC2046
step "$work/every_member-link.log" c++ "$work/every_member.o" $(pkg-config --libs tallyglass) \
  -o "$work/every_member"
run_every_member "$work/every_member"
"$top/tools/check_public_members.py" "$includedir" "$work/every_member.o"
# What the headers' inline code calls of the library is what a shared library
# must export: members of the public classes only, static build or shared.
reached=$(nm -uC "$work/every_member.o" | grep -F 'marc::' | grep -vE "$public_classes" || true)
if [ -n "$reached" ]; then
  echo "package: inline code of the installed headers calls what a shared library hides:" >&2
  echo "$reached" >&2
  exit 1
fi
# shellcheck disable=SC2046
step "$work/short_form.log" c++ -Wall -Wextra -Werror $(pkg-config --cflags tallyglass) \
  -c "$top/tests/package/short_form.cpp" -o "$work/short_form.o"
echo "package: every_member built with find_package(Tallyglass) and with pkg-config and run:" \
  "$(tail -1 "$work/every_member-run.log")"

# The examples, built as any program outside the tree, and run.
step "$work/examples-configure.log" cmake -S "$top/examples" -B "$work/examples" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix"
step "$work/examples-build.log" cmake --build "$work/examples" -j "$jobs"
"$top/tests/examples/run_examples.sh" "$work/examples"
echo "package: all checks passed"
