# Set-up and everyday commands. See README.md.
SHELL := /bin/bash

# Every Debian package the project needs, to build, test, benchmark and run.
# The fonts give the panes Hebrew, Arabic and CJK letters; Xvfb, xdotool and
# ImageMagick let tools/screenshot.sh picture the window without a display;
# LibreOffice reads the record RTF in the tests as word processors do.
PACKAGES := cmake g++ make ninja-build pkg-config \
  googletest libgtest-dev libgmock-dev libbenchmark-dev \
  qt6-base-dev libqt6opengl6-dev libgl-dev \
  libcurl4-openssl-dev python3-aiosmtpd python3-roman python3-stdnum \
  clang libclang-rt-14-dev unicode-data \
  yaz libmarc-record-perl libmarc-charset-perl liblibrary-callnumber-lc-perl \
  xsltproc libxml2-utils libxml2-dev idzebra-2.0-examples icu-devtools libreoffice-writer-nogui \
  fonts-noto-core fonts-wqy-microhei xvfb xdotool imagemagick

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Jobs for the builds, the tests and the fuzz runs: `make test JOBS=2`.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

TEST_DIR := build/test
RELEASE_DIR := build/release
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
SHARED_DIR := build/shared
WERROR_DIR := build/release-werror

# Seconds each fuzz target runs in `make test`.
FUZZ_SECONDS ?= 30

# Runs a stage; under `make test` notes how long it took (tools/stage_time.sh).
TIMED := $(CURDIR)/tools/stage_time.sh
SUBMAKE := $(MAKE) --no-print-directory

.PHONY: deps test unit unit-build tsan build run bench fuzz fuzz-smoke large consumer consumer-shared clean \
  packages sanitizer-build unit-tests tsan-build tsan-run fuzz-build fuzz-runs large-tests consumer-check \
  shared-build consumer-shared-check release-warnings release-warnings-build

deps:
	@$(TIMED) "packages" $(SUBMAKE) packages

packages:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# The unit tests under the sanitizers, the record objects on several threads
# under ThreadSanitizer, the long tests on their whole inputs in the fuzz
# tree, every fuzz target for a short run from its committed corpus, so a
# regression in a reader of outside input shows, then the library as its
# users meet it, static (consumer) and shared (consumer-shared), and last the
# release build, warnings as errors. The time of each stage is printed at the
# end, also when one fails.
test:
	@mkdir -p build && rm -f build/stage-times.txt
	@MARC_STAGE_TIMES=$(CURDIR)/build/stage-times.txt $(SUBMAKE) unit tsan large fuzz-smoke consumer \
	  consumer-shared release-warnings; status=$$?; \
	  MARC_STAGE_TIMES=$(CURDIR)/build/stage-times.txt $(TIMED) --report; exit $$status

unit: unit-build
	@$(TIMED) "unit tests" $(SUBMAKE) unit-tests

unit-build: deps
	@$(TIMED) "sanitizer build" $(SUBMAKE) sanitizer-build

# GoogleTest and the record object's header are read once for all the test
# files (MARC_PCH), and the debug information is the line tables the
# sanitizers' reports need (-g1): together a fifth off the build.
sanitizer-build:
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
	  -DMARC_SANITIZE=ON -DMARC_WERROR=ON -DMARC_PCH=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

# The long tests start first (they carry a cost where they are registered),
# so that none is left running alone at the end.
unit-tests:
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer needs a build of its own: the library and the one test
# that runs record objects on several threads, optimized a little as the
# sanitizer asks, with line numbers for its reports. Warnings are judged in
# the unit build.
tsan: deps
	@$(TIMED) "ThreadSanitizer build" $(SUBMAKE) tsan-build
	@$(TIMED) "ThreadSanitizer run" $(SUBMAKE) tsan-run

tsan-build:
	cmake -S . -B $(TSAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DMARC_TSAN=ON -DMARC_WERROR=OFF -DMARC_BUILD_GUI=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS) --target recordstore_thread_tests

tsan-run:
	MARC_TEST_DATA=$(CURDIR)/tests/recordstore/data TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  $(TSAN_DIR)/tests/recordstore/recordstore_thread_tests

# The README's commands to install and link the library, followed with HOME a
# temporary folder: the unit build installed into ~/.local there, the quick
# start built with find_package and with pkg-config and run; then
# tests/package/every_member, which calls every public member, built the two
# ways and the examples with find_package, all run on the sample records
# (tools/check_package.sh). No LD_LIBRARY_PATH is set.
consumer: unit
	@$(TIMED) "consumer" $(SUBMAKE) consumer-check

consumer-check:
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  JOBS=$(JOBS) tools/check_package.sh $(TEST_DIR)

# The same with the library alone built as a shared object by the README's
# own configure and build lines (build/shared for build/lib, Ninja, the job
# count), with warnings as errors.
consumer-shared: deps
	@$(TIMED) "shared build" $(SUBMAKE) shared-build
	@$(TIMED) "consumer (shared)" $(SUBMAKE) consumer-shared-check

shared-build:
	JOBS=$(JOBS) tools/check_package.sh --build $(SHARED_DIR) $(CMAKE_GEN) -DBUILD_SHARED_LIBS=ON -DMARC_WERROR=ON

consumer-shared-check:
	JOBS=$(JOBS) tools/check_package.sh $(SHARED_DIR)

# The release builds the README names (`make run`'s, `make bench`'s, the
# library alone) in one tree that holds them all, compiled as they compile
# it, with warnings as errors.
release-warnings: deps
	@$(TIMED) "release build, warnings as errors" $(SUBMAKE) release-warnings-build

release-warnings-build:
	cmake -S . -B $(WERROR_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMARC_BUILD_TESTS=OFF \
	  -DMARC_BUILD_BENCH=ON -DMARC_BUILD_EXAMPLES=ON -DMARC_WERROR=ON
	cmake --build $(WERROR_DIR) -j $(JOBS)

build: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMARC_BUILD_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# Reviews a copy of the sample in a fresh folder, so a finished review never
# consumes examples/sample.bna itself; the program runs there, so reports
# written before a report folder is set land beside the copy. Settings stay in
# the user's own folder.
run: build
	@work=$$(mktemp -d -t tallyglass-run.XXXXXX) && cp examples/sample.bna "$$work/" && \
	  echo "Reviewing a copy of examples/sample.bna in $$work" && \
	  cd "$$work" && "$(CURDIR)/$(RELEASE_DIR)/src/reviewapp/qt/tallyglass" "$$work/sample.bna"

# Every benchmark, each goal printed beside its figure with "met" or "not
# met", and a summary at the end; fails only when a benchmark cannot run.
bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMARC_BUILD_TESTS=OFF -DMARC_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	tools/run_benchmarks.sh $(BENCH_DIR)

# The library, the fuzz targets and the long tests on their whole inputs,
# nothing else, built as fuzzing services build: optimized a little, with
# line numbers for the reports.
fuzz: deps
	@$(TIMED) "fuzz build" $(SUBMAKE) fuzz-build

fuzz-build:
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++ \
	  -DMARC_BUILD_TESTS=OFF -DMARC_BUILD_LARGE_TESTS=ON -DMARC_BUILD_GUI=OFF -DMARC_BUILD_FUZZ=ON \
	  -DMARC_SANITIZE=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets large_input_tests

# The tests that take a part of their large inputs under the sanitizers of
# the unit build, on the whole of them (the sanitizers optimized).
large: fuzz
	@$(TIMED) "large-input tests" $(SUBMAKE) large-tests

large-tests:
	cd $(FUZZ_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -L large

fuzz-smoke: fuzz
	@$(TIMED) "fuzz runs" $(SUBMAKE) fuzz-runs

fuzz-runs:
	FUZZ_JOBS=$(JOBS) tools/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
