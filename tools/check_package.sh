#!/usr/bin/env bash
# check_package.sh BUILD_DIR
#   Does outside the tree what a user of the installed library does: follows
#   the commands of the README's "Install and link" section with HOME a
#   temporary folder, so that they install the library built in BUILD_DIR
#   (static or shared) into ~/.local there, build the README's quick start in
#   ~/quick_start with the README's CMake file (find_package) and with
#   pkg-config, and run it on the sample record; what the quick start writes,
#   for that record and for every sample file, must be one valid MARCXML
#   document (xmllint, against the schema under tests/xmlout/schemas).
#   LD_LIBRARY_PATH is never set: a shared library must be found through the
#   run path the programs were given. It then compiles every ```cpp block of
#   the README, every installed header alone, and builds
#   tests/package/every_member, which calls every public member of the record
#   object and the character object, with CMake and with pkg-config, and the
#   examples with CMake, and runs them all. Nothing of the source tree is on
#   an include path.
# check_package.sh --build BUILD_DIR [CMAKE_OPTION...]
#   Runs the section's configure and build lines into BUILD_DIR, with the
#   options added to the configure line (make consumer-shared's build).
#
# The section's commands are taken as written, but: those run as root
# (marked "# as root", or run with sudo) install into the system and are left
# out, and the packages they name must be among the Makefile's; BUILD_DIR
# takes the place of build/lib, and JOBS of the build line's job count; and
# given a BUILD_DIR already built, the configure and build lines are left
# out: `make consumer` installs the sanitizer build of `make unit` rather than
# build the library alone once more.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
mode=check
if [ "${1:-}" = --build ]; then
  mode=build
  shift
fi
build=$(realpath -m "${1:?build dir}")
shift
cmake_options=("$@")
sample=$top/tests/recordstore/data/lc_sandburg_bibliographic.mrc

# The commands of the README's section, one a line, and what each one is:
# configure, build, root (left out) or user (run as written).
commands=()
kinds=()
while IFS= read -r line; do
  code=$(sed -E 's/[[:space:]]*(#.*)?$//' <<< "$line")
  [ -n "$code" ] || continue
  if [[ $code == sudo\ * || $line =~ \#.*as\ root ]]; then
    kind=root
  elif [[ $code =~ ^cmake\ -S\ \.\ -B\ build/lib(\ |$) ]]; then
    kind=configure
  elif [[ $code =~ ^cmake\ --build\ build/lib(\ |$) ]]; then
    kind=build
  else
    kind=user
  fi
  commands+=("$code")
  kinds+=("$kind")
done < <(awk '
  /^### / { section = ($0 == "### Install and link") }
  /^## / { section = 0 }
  section && /^```/ { sh = ($0 == "```sh"); next }
  section && sh
' "$top/README.md")
count() { printf '%s\n' "${kinds[@]}" | grep -cx "$1" || true; }
if [ "$(count configure)" != 1 ] || [ "$(count build)" != 1 ]; then
  echo "package: the README's \"Install and link\" has not one configure and one build line of build/lib" >&2
  exit 1
fi

# substitute COMMAND: the command with BUILD_DIR in place of build/lib.
substitute() {
  dir=$(printf '%q' "$build") awk '{ for (i = 1; i <= NF; i++) if ($i == "build/lib") $i = ENVIRON["dir"]; print }' \
    <<< "$1"
}

if [ "$mode" = build ]; then
  cd "$top"
  for i in "${!commands[@]}"; do
    command=$(substitute "${commands[$i]}")
    case ${kinds[$i]} in
      configure) [ "${#cmake_options[@]}" = 0 ] || command+=$(printf ' %q' "${cmake_options[@]}") ;;
      build) command=$(sed -E "s/ -j ?[0-9]+/ -j $jobs/" <<< "$command") ;;
      *) continue ;;
    esac
    echo "package: $command"
    bash -c "$command"
  done
  exit 0
fi

build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tallyglass-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The user's own settings must not change what the programs write.
export TALLYGLASS_CONFIG_DIR=$work/settings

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
if [ ! -f "$readme/quick_start.cpp" ] || [ "${#cmake_files[@]}" != 1 ] || [ ! -f "${cmake_files[0]}" ]; then
  echo "package: the README holds no quick_start.cpp or not one CMake block" >&2
  exit 1
fi

# The packages the root lines install are among those `make deps` installs.
packages=" $(awk '/^PACKAGES :=/ { f = 1 } f { print; if (!/\\$/) exit }' "$top/Makefile" |
  sed -E 's/^PACKAGES :=//; s/\\$//' | tr -s ' \n' '  ') "
for i in "${!commands[@]}"; do
  [[ ${kinds[$i]} == root && ${commands[$i]} =~ apt-get\ .*install\ (.*)$ ]] || continue
  for package in ${BASH_REMATCH[1]}; do
    [[ $package == -* || $packages == *" $package "* ]] ||
      { echo "package: the README installs $package, which the Makefile's PACKAGES lacks" >&2; exit 1; }
  done
done

# The section's commands as a user follows them: in the clone, with a home
# of their own where the quick start and the README's CMake file wait in
# ~/quick_start, and nothing of the caller's search paths. Each run of the
# quick start writes its output to a file of its own.
home=$work/home
mkdir -p "$home/quick_start"
cp "$readme/quick_start.cpp" "${cmake_files[0]}" "$home/quick_start/"
script=$work/readme-commands.sh
echo "set -euo pipefail" > "$script"
echo "package: README: the configure and build lines: $build, built, takes the place of build/lib"
runs=()
installs=0
for i in "${!commands[@]}"; do
  [ "${kinds[$i]}" = user ] || continue
  command=$(substitute "${commands[$i]}")
  [[ $command == "cmake --install "* ]] && installs=$((installs + 1))
  echo "package: README: $command"
  printf 'printf "%%s\\n" %q\n' "\$ $command" >> "$script"
  if [[ ${command%% *} == */quick_start ]]; then
    runs+=("${command%% *}")
    command+=" > $work/quick_start.${#runs[@]}.xml"
  fi
  echo "$command" >> "$script"
done
if [ "$installs" != 1 ] || [ "${#runs[@]}" != 2 ]; then
  echo "package: the README's commands do not install once into a folder of one's own" \
    "and run the quick start twice (with CMake, with pkg-config)" >&2
  exit 1
fi
cd "$top"
step "$work/readme-commands.log" env -u LD_LIBRARY_PATH -u PKG_CONFIG_PATH -u CMAKE_PREFIX_PATH \
  HOME="$home" bash "$script"
for run in $(seq "${#runs[@]}"); do
  [ "$(grep -c '<marc:record>' "$work/quick_start.$run.xml")" = 1 ] || {
    echo "package: run $run of the quick start did not write the sample record as MARCXML" >&2
    cat "$work/readme-commands.log" >&2
    exit 1
  }
done

# What the quick start writes is one document an XML reader takes, valid
# MARCXML, also for a file of many records: those of the README's runs, and
# the quick start built with CMake on every sample file, each record in it.
command -v xmllint > /dev/null ||
  { echo "package: xmllint (libxml2-utils) is needed to read the quick start's output" >&2; exit 1; }
marcxml_schema=$top/tests/xmlout/schemas/MARC21slim.xsd
quick_start=${runs[0]/#\~/$home}
quick_start=${quick_start/#\$HOME/$home}
outputs=()
for run in $(seq "${#runs[@]}"); do outputs+=("$work/quick_start.$run.xml"); done
for file in "$top"/tests/recordstore/data/*.mrc; do
  name=$(basename "$file" .mrc)
  records=$(tr -cd '\035' < "$file" | wc -c)
  if ! "$quick_start" "$file" > "$work/quick_start.$name.xml" 2> "$work/quick_start.$name.log" ||
     [ "$(grep -c '<marc:record>' "$work/quick_start.$name.xml")" != "$records" ]; then
    echo "package: the quick start did not write the $records records of $name.mrc" >&2
    cat "$work/quick_start.$name.log" >&2
    exit 1
  fi
  outputs+=("$work/quick_start.$name.xml")
done
step "$work/quick_start-xmllint.log" xmllint --noout --nonet --schema "$marcxml_schema" "${outputs[@]}"
echo "package: the quick start's output of ${#outputs[@]} runs is valid MARCXML, one document each"

prefix=$home/.local
pc=$(find "$prefix" -name tallyglass.pc)
[ -n "$pc" ] || { echo "package: the README's install put no tallyglass.pc under ~/.local" >&2; exit 1; }
if find "$prefix" -name '*_internal.h' | grep . >&2; then
  echo "package: a folder-private header was installed" >&2
  exit 1
fi
libdir=$(dirname "$(dirname "$pc")")
includedir=$prefix/include
export PKG_CONFIG_PATH=$libdir/pkgconfig
shared=no
if compgen -G "$libdir/libtallyglass.so*" > /dev/null; then shared=yes; fi
echo "package: installed $(find "$prefix" -type f | wc -l) files (shared: $shared);" \
  "pkg-config tallyglass $(pkg-config --modversion tallyglass)"
if [ "$shared" = yes ]; then
  # The quick start ran with the shared object, found through its run path.
  for program in "${runs[@]}"; do
    program=${program/#\~/$home}
    program=${program/#\$HOME/$home}
    readelf -d "$program" | grep -q 'NEEDED.*libtallyglass\.so' ||
      { echo "package: $program is not linked with libtallyglass.so" >&2; exit 1; }
  done
  # The run path the .pc gives is the library's folder, written out plainly.
  runpath=$(pkg-config --libs tallyglass | grep -o -- '-Wl,-rpath,[^ ]*' || true)
  [ "$runpath" = "-Wl,-rpath,$libdir" ] ||
    { echo "package: the .pc gives the run path '$runpath', not -Wl,-rpath,$libdir" >&2; exit 1; }
  # Installed where the linker looks by itself, the library needs no run path.
  step "$work/system-install.log" env DESTDIR="$work/system" cmake --install "$build" --prefix /usr
  if grep -H rpath "$(find "$work/system" -name tallyglass.pc)" >&2; then
    echo "package: the .pc of a library installed into /usr gives a run path" >&2
    exit 1
  fi
fi
echo "package: README commands followed and the quick start run both ways, without LD_LIBRARY_PATH"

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

# Every C++ block of the README compiles with warnings as errors.
for program in "${programs[@]}"; do
  # shellcheck disable=SC2046 # the flags are words
  step "$work/$(basename "$program" .cpp).log" c++ -Wall -Wextra -Werror -fsyntax-only "$program" \
    $(pkg-config --cflags tallyglass)
done
echo "package: the README's C++ blocks (${#programs[@]}) compile without warnings"

# Every public member, with CMake, and with pkg-config behind the program's
# own headers of the same short names as above. The pkg-config object is
# compiled without optimization, so that it names each member it calls; the
# members the headers declare public are held against it.
step "$work/package-configure.log" cmake -S "$top/tests/package" -B "$work/package" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix"
step "$work/package-build.log" cmake --build "$work/package" -j "$jobs"
step "$work/every_member-run.log" "$work/package/every_member" "$sample"
# shellcheck disable=SC2046
step "$work/every_member-compile.log" c++ -O0 -Wall -Wextra -Werror -I "$own" \
  $(pkg-config --cflags tallyglass) -c "$top/tests/package/every_member.cpp" -o "$work/every_member.o"
# shellcheck disable=SC2046
step "$work/every_member-link.log" c++ "$work/every_member.o" $(pkg-config --libs tallyglass) \
  -o "$work/every_member"
step "$work/every_member-run.log" "$work/every_member" "$sample"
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
