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
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

TEST_DIR := build/test
RELEASE_DIR := build/release
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
SHARED_DIR := build/shared

.PHONY: deps test unit tsan build run bench fuzz fuzz-smoke consumer consumer-shared clean

# Seconds each fuzz target runs in `make test`.
FUZZ_SECONDS ?= 30

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# The unit tests under the sanitizers, the record objects on several threads
# under ThreadSanitizer, then every fuzz target for a short run from its
# committed corpus, so a regression in a reader of outside input shows; last
# the library as its users meet it (consumer).
test: unit tsan fuzz-smoke consumer

unit: deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMARC_SANITIZE=ON -DMARC_WERROR=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer needs a build of its own; only the one test that runs
# record objects on several threads is built in it. Warnings are judged in
# the unit build; the optimizer here raises false ones.
tsan: deps
	cmake -S . -B $(TSAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARC_TSAN=ON \
	  -DMARC_WERROR=OFF -DMARC_BUILD_GUI=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS) --target recordstore_thread_tests
	MARC_TEST_DATA=$(CURDIR)/tests/recordstore/data TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  $(TSAN_DIR)/tests/recordstore/recordstore_thread_tests

# The library installed from the unit build into a temporary folder; the
# README's programs built outside the tree against it with find_package and
# with pkg-config, the examples with find_package, all run on the sample
# records (tools/check_package.sh).
consumer: unit
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  JOBS=$(JOBS) tools/check_package.sh $(TEST_DIR)

# The same with the library alone built as a shared object (not part of
# `make test`: it compiles the library once more). Warnings are judged in the
# unit build.
consumer-shared: deps
	cmake -S . -B $(SHARED_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
	cmake --build $(SHARED_DIR) -j $(JOBS)
	JOBS=$(JOBS) tools/check_package.sh $(SHARED_DIR)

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

bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMARC_BUILD_TESTS=OFF -DMARC_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

fuzz: deps
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DMARC_BUILD_TESTS=OFF -DMARC_BUILD_GUI=OFF -DMARC_BUILD_FUZZ=ON -DMARC_SANITIZE=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz-smoke: fuzz
	tools/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
