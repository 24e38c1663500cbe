# Convenience targets over CMake.  `make run` builds rovi and shows the three
# months around today; `make test` builds and runs every test, in a normal
# build and again under AddressSanitizer and UndefinedBehaviorSanitizer.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all run test test-release test-asan fuzz clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The shipped holiday table and UTF-8 output, unless the caller sets them.
run: all
	ROVI="$${ROVI-$(CURDIR)/data}" ROVI_CHARSET="$${ROVI_CHARSET-utf-8}" ./$(BUILD)/rovi $(ARGS)

test: test-release test-asan

test-release: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DROVI_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Fuzzes every target for SECONDS seconds, all at once, with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer (clang); crash inputs go to
# $(FUZZ_BUILD)/fuzz/crashes.
FUZZ_BUILD ?= build-fuzz
FUZZ_CXX   ?= clang++-14
SECONDS    ?= 60

fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DROVI_FUZZ=ON -DROVI_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_table fuzz_run
	tests/fuzz/fuzz.sh $(FUZZ_BUILD) $(SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
