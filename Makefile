# Convenience targets over CMake.  `make run` builds rovi alone and shows the
# three months around today; `make test` builds and runs every test, in a
# normal build and again under AddressSanitizer and UndefinedBehaviorSanitizer
# (but for the slow tests that mean the same under any build, labelled
# `once`, which run in the normal build only); `make deb` builds the
# Debian package.  The tests' Debian packages come from tools/test-deps, which
# installs them when run as root and otherwise names the missing ones and
# stops before anything is built.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
CONFIGURE   = cmake -S . -B "$(BUILD)" -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)

.PHONY: all run test test-deps test-release test-asan fuzz deb clean

all:
	$(CONFIGURE)
	cmake --build "$(BUILD)" -j $(JOBS)

# rovi alone, not the tests; the shipped holiday table and UTF-8 output,
# unless the caller sets them.
run:
	$(CONFIGURE)
	cmake --build "$(BUILD)" -j $(JOBS) --target rovi
	ROVI="$${ROVI-$(CURDIR)/data}" ROVI_CHARSET="$${ROVI_CHARSET-utf-8}" "./$(BUILD)/rovi" $(ARGS)

test: test-release test-asan

test-deps:
	tools/test-deps test

# A build configured before GoogleTest was installed finds it now; one that
# still has no tests fails instead of passing on nothing.
test-release: test-deps
	$(MAKE) --no-print-directory all
	ctest --test-dir "$(BUILD)" --output-on-failure --no-tests=error -j $(JOBS)

test-asan: test-deps
	cmake -S . -B "$(ASAN_BUILD)" -DCMAKE_BUILD_TYPE=Debug -DROVI_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build "$(ASAN_BUILD)" -j $(JOBS)
	ctest --test-dir "$(ASAN_BUILD)" --output-on-failure --no-tests=error -j $(JOBS) -LE once

# Fuzzes every target for SECONDS seconds, all at once, with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer (clang); crash inputs go to
# $(FUZZ_BUILD)/fuzz/crashes.
FUZZ_BUILD ?= build-fuzz
FUZZ_CXX   ?= clang++-14
SECONDS    ?= 60

fuzz:
	tools/test-deps fuzz
	cmake -S . -B "$(FUZZ_BUILD)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DROVI_FUZZ=ON -DROVI_TESTS=OFF
	cmake --build "$(FUZZ_BUILD)" -j $(JOBS) --target fuzz_table fuzz_run
	tests/fuzz/fuzz.sh "$(FUZZ_BUILD)" $(SECONDS)

# The Debian package, $(DEB_BUILD)/rovi_VERSION-1_ARCH.deb.  It installs
# under /usr, and rovi looks for its system table under the prefix it was
# configured with, so the package has a build of its own configured for /usr.
DEB_BUILD ?= build-deb

# Where bench/compare builds its release binary.
BENCH_BUILD ?= build-bench

deb:
	cmake -S . -B "$(DEB_BUILD)" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DROVI_TESTS=OFF
	cmake --build "$(DEB_BUILD)" -j $(JOBS)
	cd "$(DEB_BUILD)" && cpack -G DEB

clean:
	rm -rf "$(BUILD)" "$(ASAN_BUILD)" "$(DEB_BUILD)" "$(FUZZ_BUILD)" "$(BENCH_BUILD)"
