#!/usr/bin/env bash
# Installs the build into temporary places, with --prefix and with DESTDIR,
# and builds the Debian package, checking that exactly the right files land
# where they belong, that the installed rovi reads the installed table, and
# that the package depends on what its binary links.  Nothing is installed
# into the system.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(realpath "$1")
source_dir=$(realpath "$2")
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
unset ROVI ROVI_CHARSET NO_COLOR DESTDIR

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The national table once it is in the tree, else the sample.
table=$source_dir/data/rovitab
[ -f "$table" ] || table=$source_dir/examples/rovitab

# Installed path (relative to the prefix) and the source file it must equal;
# the binary has no source to compare and is checked by running it.
expected_files=(
    "bin/rovi|"
    "share/man/man1/rovi.1|$source_dir/man/rovi.1"
    "share/rovi/rovitab|$table"
    "share/doc/rovi/README.md|$source_dir/README.md"
    "share/doc/rovi/examples/rovitab|$source_dir/examples/rovitab"
)
expected_list=$(for f in "${expected_files[@]}"; do echo "${f%%|*}"; done | sort)

sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

# check_tree NAME ROOT: ROOT is where the prefix ended up.
check_tree() {
    local name=$1 root=$2 entry path source
    local got
    got=$(cd "$root" 2>/dev/null && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
    [ "$got" = "$expected_list" ] || fail "$name: installed files differ:
$(diff <(echo "$expected_list") <(echo "$got") | sed -n 's/^</  missing:/p; s/^>/  unexpected:/p')"
    for entry in "${expected_files[@]}"; do
        path=${entry%%|*}
        source=${entry#*|}
        [ -n "$source" ] && [ -f "$root/$path" ] && ! cmp -s "$source" "$root/$path" &&
            fail "$name: $path differs from $source"
    done
    [ -x "$root/bin/rovi" ] || { fail "$name: bin/rovi is not executable"; return; }

    # The installed program with the installed table: May to July 2019 under
    # 令和 (the table's @era line) with 憲法記念日 listed, and no diagnostic.
    ROVI="$root/share/rovi" "$root/bin/rovi" -d 6 2019 >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq 0 ] || fail "$name: installed rovi exited with status $status"
    [ -s "$work/err" ] && fail "$name: installed rovi complained: $(head -3 "$work/err")"
    grep -qF "$(sjis '2019 (令和元年) 己亥')" "$work/out" || fail "$name: the installed table's era did not reach the header"
    grep -qF "$(sjis '5/ 3      憲法記念日')" "$work/out" || fail "$name: 3 May 2019 not listed from the installed table"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/log" 2>&1 || fail "cmake --install --prefix: $(tail -3 "$work/log")"
check_tree "--prefix" "$work/prefix"

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/log" 2>&1 || fail "cmake --install with DESTDIR: $(tail -3 "$work/log")"
check_tree "DESTDIR" "$work/stage/usr"
[ "$(ls -A "$work/stage")" = usr ] || fail "DESTDIR: something was installed outside the prefix: $(ls -A "$work/stage")"

# The Debian package, built into the work directory.
packaging=yes
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { fail "$tool is not installed (.ci/run installs dpkg-dev)"; packaging=; }
done
if [ -n "$packaging" ]; then
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/log" 2>&1 || fail "cpack: $(tail -5 "$work/log")"
    debs=("$work"/package/*.deb)
    if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "cpack made ${#debs[@]} packages: ${debs[*]}"
    else
        deb=${debs[0]}
        field() { dpkg-deb -f "$deb" "$1"; }
        [ "$(field Package)" = rovi ] || fail "package name is '$(field Package)'"
        [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "package architecture is '$(field Architecture)'"
        [ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "package has no maintainer or description"

        got=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort)
        [ "$got" = "$expected_list" ] || fail "package contents differ:
$(diff <(echo "$expected_list") <(echo "$got") | sed -n 's/^</  missing:/p; s/^>/  unexpected:/p')"

        dpkg-deb -x "$deb" "$work/unpacked"
        check_tree "package" "$work/unpacked/usr"

        # Every shared library the binary loads must come from a package
        # named in Depends, glibc's with a version.
        depends=$(field Depends)
        echo "$depends" | grep -qE '(^|, )libc6 \(>= [0-9.]+\)' || fail "Depends does not ask for a version of libc6: '$depends'"
        while read -r lib; do
            owner=$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(realpath "$lib")" 2>/dev/null || dpkg -S "/usr$lib" 2>/dev/null)
            owner=${owner%%:*}
            if [ -z "$owner" ]; then
                fail "no installed package holds $lib"
            elif ! echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$owner"; then
                fail "the binary loads $lib from $owner, which Depends ('$depends') leaves out"
            fi
        done < <(ldd "$work/unpacked/usr/bin/rovi" | sed -n 's/.* => \(\/[^ ]*\) .*/\1/p')
    fi
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures install check(s) failed"
    exit 1
fi
echo "all install checks passed"
