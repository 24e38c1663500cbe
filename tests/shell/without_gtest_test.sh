#!/usr/bin/env bash
# On a machine without GoogleTest the project still configures and builds
# rovi, so that `make run` works there: the tests are left out, and the
# configure output says so once, naming the Debian package that brings
# GoogleTest.  Configures a build of its own with GoogleTest hidden.
# Usage: without_gtest_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "$1")
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL ROVI ROVI_CHARSET NO_COLOR

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

build=$work/build
if ! cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        >"$work/configure" 2>&1; then
    fail "configuring without GoogleTest failed: $(tail -10 "$work/configure")"
else
    # One line about GoogleTest, naming the package, and no warning at all.
    mapfile -t said < <(grep -i -e googletest -e gtest "$work/configure")
    if [ "${#said[@]}" -ne 1 ]; then
        fail "configuring said ${#said[@]} things about GoogleTest, not one:
$(printf '  %s\n' "${said[@]}")"
    elif [[ ${said[0]} != *libgtest-dev* ]]; then
        fail "the configure message does not name the Debian package libgtest-dev: ${said[0]}"
    fi
    grep -q 'CMake Warning' "$work/configure" && fail "configuring warned: $(grep -A5 'CMake Warning' "$work/configure")"

    # Left out, not failing: no test is registered at all.
    tests=$(ctest --test-dir "$build" -N 2>&1 | sed -n 's/^Total Tests: //p')
    [ "$tests" = 0 ] || fail "without GoogleTest, ctest still lists '$tests' tests"

    if ! cmake --build "$build" -j 2 --target rovi >"$work/build.log" 2>&1; then
        fail "building rovi without GoogleTest failed: $(tail -10 "$work/build.log")"
    else
        "$build/rovi" -d 2026 >"$work/out" 2>"$work/err"
        status=$?
        [ "$status" -eq 0 ] && [ ! -s "$work/err" ] ||
            fail "the rovi built without GoogleTest exited with status $status: $(head -3 "$work/err")"
        grep -q '^ *2026 ' "$work/out" || fail "the rovi built without GoogleTest printed no 2026 header"
    fi
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures without-GoogleTest check(s) failed"
    exit 1
fi
echo "all without-GoogleTest checks passed"
