#!/usr/bin/env bash
# Installs rovi into temporary places and builds its Debian package, checking
# that exactly the right files land where they belong, that an installed rovi
# reads the installed tables, and that the package depends on what its binary
# links and passes lintian.  Nothing is installed into the system.
#   - the build under test, installed with --prefix;
#   - make install into a temporary prefix, whose rovi must find its own
#     table there, run from nowhere in particular, and make uninstall, which
#     leaves each prefix as it was;
#   - the package build, made as `make deb` makes it (configured for /usr),
#     installed with DESTDIR and packaged.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(realpath "$1")
source_dir=$(realpath "$2")
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
unset ROVI ROVI_CHARSET NO_COLOR DESTDIR TERM
# The locale decides the character set of the output: every check says the
# one it means, and the rest run in the C locale, whatever the caller's is.
unset LC_ALL LC_CTYPE LC_MESSAGES
export LANG=C
# The builds below are this test's own: no job server or flags handed down
# from a make that runs the tests.
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in cmake make gzip iconv readelf; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

# Installed path (relative to the prefix) | how it is checked | its source:
#   same  a copy of the source file
#   gz    the source file compressed with gzip -9n (no name, no time stamp)
#   run   the program, checked by running it
# zsh's completion goes where zsh looks: share/zsh/site-functions under any
# prefix but /usr, and share/zsh/vendor-completions under /usr, as Debian's
# zsh has it.
installed_files=(
    "bin/rovi|run|"
    "share/man/man1/rovi.1.gz|gz|$source_dir/man/rovi.1"
    "share/man/ja/man1/rovi.1.gz|gz|$source_dir/man/ja/man1/rovi.1"
    "share/bash-completion/completions/rovi|same|$source_dir/completion/rovi.bash"
    "share/zsh/site-functions/_rovi|same|$source_dir/completion/_rovi"
    "share/rovi/rovitab|same|$source_dir/data/rovitab"
    "share/doc/rovi/README.md|same|$source_dir/README.md"
    "share/doc/rovi/copyright|same|$source_dir/packaging/copyright"
    "share/doc/rovi/examples/rovitab|same|$source_dir/examples/rovitab"
)
# Japan's holidays, once they have a file of their own beside the system table.
[ -f "$source_dir/data/japan/rovitab" ] &&
    installed_files+=("share/rovi/japan/rovitab|same|$source_dir/data/japan/rovitab")
# Under /usr, the package's prefix.
usr_files=("${installed_files[@]/site-functions/vendor-completions}")
# The package holds its changelog and lintian overrides too.
package_files=("${usr_files[@]}"
    "share/doc/rovi/changelog.Debian.gz|gz|$source_dir/packaging/changelog.Debian"
    "share/lintian/overrides/rovi|same|$source_dir/packaging/lintian-overrides"
)

paths_of() { local entry; for entry in "$@"; do echo "${entry%%|*}"; done | sort; }

sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

# check_tree NAME ROOT ENTRY...: ROOT is where the prefix ended up, and holds
# exactly the ENTRY files, each as its source says.
check_tree() {
    local name=$1 root=$2 entry path how source got expected header
    shift 2
    expected=$(paths_of "$@")
    got=$(cd "$root" 2>/dev/null && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
    [ "$got" = "$expected" ] || fail "$name: installed files differ:
$(diff <(echo "$expected") <(echo "$got") | sed -n 's/^</  missing:/p; s/^>/  unexpected:/p')"
    for entry in "$@"; do
        IFS='|' read -r path how source <<<"$entry"
        [ -f "$root/$path" ] || continue
        case $how in
        same)
            cmp -s "$source" "$root/$path" || fail "$name: $path differs from $source"
            ;;
        gz)
            gzip -dc "$root/$path" 2>/dev/null | cmp -s "$source" - || fail "$name: $path does not unpack to $source"
            # Flags, time stamp and extra flags: no name stored, no time, best compression.
            header=$(od -A n -t x1 -j 3 -N 6 "$root/$path" | tr -d ' \n')
            [ "$header" = 000000000002 ] || fail "$name: $path is not compressed as gzip -9n makes it (header bytes 3-8: $header)"
            ;;
        esac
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

# run_logged WHAT COMMAND...: runs a step whose output matters only when it fails.
run_logged() {
    local what=$1
    shift
    "$@" >"$work/log" 2>&1 || { fail "$what: $(tail -5 "$work/log")"; return 1; }
}

# 1. The build under test, wherever it is put.
run_logged "cmake --install --prefix" cmake --install "$build" --prefix "$work/anywhere" &&
    check_tree "--prefix" "$work/anywhere" "${installed_files[@]}"

# 2. make install: a build of its own configured for the prefix it installs
# in, and make uninstall after it.
make_install() { run_logged "make $*" make -C "$source_dir" --no-print-directory INSTALL_BUILD="$work/install-build" JOBS=2 "$@"; }
# Every path under a directory with its type and mode, to tell that it is
# left as it was.
snapshot() { (cd "$1" 2>/dev/null && find . -printf '%y %m %p\n' | LC_ALL=C sort); }
prefix=$work/prefix
if make_install install PREFIX="$prefix"; then
    check_tree "make install" "$prefix" "${installed_files[@]}"

    # Nothing tells this rovi where a table is: it reads the one it was
    # installed with, in the prefix's data directory.  That table takes
    # Japan's holidays in with @japan; until it does there is nothing to find.
    if grep -qE '^[[:space:]]*@japan([[:space:]#]|$)' "$source_dir/data/rovitab"; then
        mkdir -p "$work/nowhere" "$work/home"
        own_table() {
            (cd "$work/nowhere" &&
                env -u ROVI -u XDG_CONFIG_HOME -u ROVI_CHARSET -u NO_COLOR -u LC_ALL -u LC_CTYPE -u LANG \
                    HOME="$work/home" "$prefix/bin/rovi" "$@") >"$work/out" 2>"$work/err"
            local status=$?
            [ "$status" -eq 0 ] || fail "own table, rovi $*: exit status $status"
            [ -s "$work/err" ] && fail "own table, rovi $*: standard error: $(head -3 "$work/err")"
        }
        own_table -d 5 2026
        grep -qF "$(sjis '5/ 6        振替休日')" "$work/out" ||
            fail "own table: rovi -d 5 2026 does not list the substitute holiday of 6 May 2026: $(iconv -f CP932 -t UTF-8 "$work/out" | grep '5/')"
        own_table -d 2026
        header=$(grep -a -m 1 . "$work/out")
        [[ $header == *"$(sjis '2026  (令和8)   丙午')"* ]] ||
            fail "own table: rovi -d 2026 is not headed 令和8: '$(printf '%s' "$header" | iconv -f CP932 -t UTF-8)'"
    else
        echo "SKIP: data/rovitab has no @japan line yet, so the installed rovi's own table holds no holidays to look for"
    fi
    # The prefix did not exist, so make install made it, and make uninstall
    # takes it away again.
    make_install uninstall PREFIX="$prefix" && [ -e "$prefix" ] && fail "make uninstall left $(snapshot "$prefix" | tail -n +2 | head -5)"
fi

# A prefix that holds things of its own, folders make install uses among
# them: make uninstall leaves it exactly as it was, and refuses another
# place than the one make install put rovi in.
shared=$work/shared
mkdir -p "$work/home"
mkdir -p "$shared/bin" "$shared/share/doc" "$shared/share/man/man1" "$shared/share/zsh/site-functions"
touch "$shared/bin/other" "$shared/share/man/man1/other.1" "$shared/share/zsh/site-functions/_other"
chmod 750 "$shared/share/doc"
before=$(snapshot "$shared")
if make_install install PREFIX="$shared"; then
    (cd / && HOME="$work/home" "$shared/bin/rovi" -q 2026-05-06 >/dev/null) ||
        fail "make install into $shared: rovi does not read its table there"
    make -C "$source_dir" --no-print-directory INSTALL_BUILD="$work/install-build" uninstall PREFIX="$work/elsewhere" >"$work/log" 2>&1 &&
        fail "make uninstall PREFIX=elsewhere after make install PREFIX=$shared did not refuse"
    [ -x "$shared/bin/rovi" ] || fail "a refused make uninstall removed bin/rovi"
    # Without PREFIX, the place make install used.
    make_install uninstall
    [ "$(snapshot "$shared")" = "$before" ] || fail "make uninstall did not leave $shared as it was:
$(diff <(echo "$before") <(snapshot "$shared"))"
    make_install uninstall || fail "a second make uninstall failed"
fi

# DESTDIR stages both, under the prefix.
if make_install install DESTDIR="$work/destdir" PREFIX=/opt/rovi; then
    check_tree "make install DESTDIR" "$work/destdir/opt/rovi" "${installed_files[@]}"
    make_install uninstall DESTDIR="$work/destdir" PREFIX=/opt/rovi
    [ -e "$work/destdir" ] && fail "make uninstall with DESTDIR left $(snapshot "$work/destdir" | head -5)"
fi

# Installed as under /usr/local, zsh finds the completion with the fpath it
# starts with (each of its folders under /usr/local taken under DESTDIR),
# and completes -b with today's date.
if command -v zsh >/dev/null && command -v faketime >/dev/null &&
    make_install install DESTDIR="$work/local" PREFIX=/usr/local; then
    . "$source_dir/tests/shell/zsh_completion.sh"
    local_fpath="fpath=(\${fpath/#\\/usr\\/local/${work@Q}/local/usr/local})"
    found=$(zsh -f -c "$local_fpath; autoload -U compinit && compinit -u -D; print -r -- \$_comps[rovi]")
    [ "$found" = _rovi ] || fail "zsh with its own fpath under /usr/local binds rovi to '$found', not _rovi"
    offered=$(zsh_offers "$work" "$local_fpath" 2026-05-06 "rovi -b " | tr '\n' ' ')
    [ "$offered" = "2026-05-06 " ] || fail "zsh after make install: rovi -b <Tab> offers '$offered', not today's date"
    make_install uninstall DESTDIR="$work/local" PREFIX=/usr/local
fi

# 3. The Debian package, built as `make deb` builds it.  CPack's archiver
# names the files in the locale's character set, which must hold whatever
# bytes TMPDIR's path has.
packaging=yes
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || { fail "$tool is not installed (tools/test-deps test installs it)"; packaging=; }
done
if [ -n "$packaging" ] && run_logged "make deb" env LC_ALL=C.UTF-8 make -C "$source_dir" deb DEB_BUILD="$work/deb" JOBS=2; then
    # The package's build, staged with DESTDIR under the prefix it was
    # configured with.
    if run_logged "cmake --install with DESTDIR" env DESTDIR="$work/stage" cmake --install "$work/deb"; then
        check_tree "DESTDIR" "$work/stage/usr" "${usr_files[@]}"
        [ "$(ls -A "$work/stage")" = usr ] || fail "DESTDIR: something was installed outside /usr: $(ls -A "$work/stage")"
    fi

    debs=("$work"/deb/*.deb)
    if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "make deb made ${#debs[@]} packages: ${debs[*]}"
    else
        deb=${debs[0]}
        field() { dpkg-deb -f "$deb" "$1"; }
        version=$(field Version)
        arch=$(dpkg --print-architecture)
        [ "$(field Package)" = rovi ] || fail "package name is '$(field Package)'"
        [ "$(field Architecture)" = "$arch" ] || fail "package architecture is '$(field Architecture)'"
        [ "$(basename "$deb")" = "rovi_${version}_$arch.deb" ] || fail "the package file is named $(basename "$deb")"
        [ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "package has no maintainer or description"

        got=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort)
        [ "$got" = "$(paths_of "${package_files[@]}")" ] || fail "package contents differ:
$(diff <(paths_of "${package_files[@]}") <(echo "$got") | sed -n 's/^</  missing:/p; s/^>/  unexpected:/p')"

        dpkg-deb -x "$deb" "$work/unpacked"
        check_tree "package" "$work/unpacked/usr" "${package_files[@]}"

        # The changelog's newest entry is this version.
        newest=$(gzip -dc "$work/unpacked/usr/share/doc/rovi/changelog.Debian.gz" 2>/dev/null | head -1)
        [[ $newest == "rovi ($version) "* ]] || fail "the changelog's newest entry is '$newest', not version $version"

        # Every shared library the binary loads must come from a package
        # named in Depends, glibc's with a version.
        binary=$work/unpacked/usr/bin/rovi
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
        done < <(ldd "$binary" | sed -n 's/.* => \(\/[^ ]*\) .*/\1/p')

        # Hardened and stripped as Debian builds its binaries: a
        # position-independent executable, relocations read-only and bound
        # at start-up, and no symbols or sections beyond what it runs with.
        # (Fortified calls cannot be told from here, as the C++ runtime
        # linked in brings some of its own; lintian's hardening tags below
        # tell.)
        readelf -h "$binary" | grep -q 'Type: *DYN' || fail "the packaged rovi is not position-independent"
        readelf -l "$binary" | grep -q GNU_RELRO || fail "the packaged rovi has no read-only relocations (-z relro)"
        readelf -d "$binary" | grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' || fail "the packaged rovi does not bind at start-up (-z now)"
        sections=$(readelf -S -W "$binary" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p')
        for section in .symtab .comment .note; do
            grep -qxF -- "$section" <<<"$sections" && fail "the packaged rovi keeps its $section section"
        done

        # lintian, info tags included, finds nothing but the tags overridden
        # on purpose (packaging/lintian-overrides), which it does not print.
        # lintian cannot unpack under a path with bytes above 0x7F, so where
        # TMPDIR has such a path it gets a directory of its own under /tmp.
        lintian_tmp=$work
        if LC_ALL=C grep -q '[^ -~]' <<<"$work"; then
            lintian_tmp=$(mktemp -d /tmp/rovi-lintian.XXXXXX)
        fi
        TMPDIR=$lintian_tmp lintian -I "$deb" >"$work/lintian" 2>"$work/lintian-err"
        status=$?
        [ "$lintian_tmp" != "$work" ] && rm -rf "$lintian_tmp"
        grep -v 'running with root privileges is not recommended' "$work/lintian-err" >>"$work/lintian"
        [ "$status" -eq 0 ] && [ ! -s "$work/lintian" ] || fail "lintian (status $status):
$(cat "$work/lintian")"
    fi
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures install check(s) failed"
    exit 1
fi
echo "all install checks passed"
