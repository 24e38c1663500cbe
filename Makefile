# Convenience targets over CMake; `make help` lists them.  `make run` builds
# rovi alone and shows the three months around today; `make test` builds and
# runs every test, in a normal build and again under AddressSanitizer and
# UndefinedBehaviorSanitizer (but for the slow tests that mean the same under
# any build, labelled `once`, which run in the normal build only); `make
# deb` builds the Debian package; `make install` installs under PREFIX and
# `make uninstall` removes it again.  The tests' Debian packages come from
# tools/test-deps, which installs them when run as root and otherwise names
# the missing ones and stops before anything is built.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
CONFIGURE   = cmake -S . -B "$(BUILD)" -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)

.PHONY: help all run test test-deps test-release test-asan fuzz deb install uninstall clean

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

# make install: rovi, its tables, manual pages and completions under PREFIX,
# from a build of its own configured for PREFIX, since rovi looks for its
# system table under the prefix it was configured with; DESTDIR stages it.
# make uninstall removes exactly what make install put there, and the
# folders it made that are left empty (tools/install-tree keeps the record
# in the build folder).  Given PREFIX or DESTDIR, it must be the same place.
PREFIX        ?= /usr/local
INSTALL_BUILD ?= build-install

install:
	cmake -S . -B "$(INSTALL_BUILD)" -DCMAKE_BUILD_TYPE=Release -DROVI_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$(PREFIX)" $(CMAKE_ARGS)
	cmake --build "$(INSTALL_BUILD)" -j $(JOBS) --target rovi rovi_compressed
	DESTDIR="$(DESTDIR)" tools/install-tree install "$(INSTALL_BUILD)"

uninstall:
	DESTDIR="$(DESTDIR)" tools/install-tree uninstall "$(INSTALL_BUILD)" \
	    $(if $(filter-out file undefined,$(origin PREFIX) $(origin DESTDIR)),"$(DESTDIR)$(PREFIX)")

clean:
	rm -rf "$(BUILD)" "$(ASAN_BUILD)" "$(DEB_BUILD)" "$(FUZZ_BUILD)" "$(BENCH_BUILD)" "$(INSTALL_BUILD)"

help:
	@echo 'make all           rovi, the tests and the generators, a Release build in $(BUILD)/'
	@echo 'make run           rovi alone on the months around today, or on ARGS="..."'
	@echo 'make test          every test, in $(BUILD)/ and in the sanitizer build $(ASAN_BUILD)/'
	@echo 'make test-release  the tests of $(BUILD)/ alone'
	@echo 'make test-asan     the tests of $(ASAN_BUILD)/ alone'
	@echo 'make test-deps     checks for (as root installs) the Debian packages the tests use'
	@echo 'make fuzz          fuzzes every target for SECONDS seconds (default 60)'
	@echo 'make deb           the Debian package, in $(DEB_BUILD)/'
	@echo 'make install       installs under PREFIX (default /usr/local), from $(INSTALL_BUILD)/'
	@echo 'make uninstall     removes what make install put there'
	@echo 'make clean         removes every build folder the Makefile makes'
	@echo 'make help          this list'
