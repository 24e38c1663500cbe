#!/usr/bin/env bash
# tools/test-deps on a pretend machine: its PATH holds only stand-ins for id,
# dpkg-query and apt-get (which records how it was called) and for whichever
# tools a case has installed, so nothing is looked up on or installed into
# the real machine.  As root the script must run apt-get update and then
# install exactly the missing packages; as anyone else it must name them, fail
# and leave apt-get alone.  The Makefile must ask it before building.
# Usage: test_deps_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "$1")
script=$source_dir/tools/test-deps
bash=$(command -v bash)
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every package the script knows, with the command that shows it installed
# (none for a library, which dpkg is asked about).
declare -A command_of=(
    [libgtest-dev]= [faketime]=faketime [mandoc]=mandoc [man-db]=man
    [dpkg-dev]=dpkg-shlibdeps [lintian]=lintian [strace]=strace [python3]=python3
    [libswe-dev]= [swe-basic-data]= [libnova-dev]= [python3-icalendar]= [khal]=khal
    [clang-14]=clang++-14 [libclang-rt-14-dev]=
)
test_set="libgtest-dev faketime mandoc man-db dpkg-dev lintian libswe-dev swe-basic-data libnova-dev strace python3 python3-icalendar khal"
fuzz_set="clang-14 libclang-rt-14-dev"

sorted() { printf '%s\n' "$@" | sort | tr '\n' ' '; }

# machine DIR UID APT_STATUS INSTALLED...: a PATH directory in which the
# INSTALLED packages are present, id -u answers UID, and apt-get writes
# "DEBIAN_FRONTEND|ARGUMENTS" to DIR/apt.log and exits with APT_STATUS from
# an install (0 from an update).
machine() {
    local dir=$1 uid=$2 apt_status=$3 package dpkg_installed=
    shift 3
    mkdir -p "$dir/bin"
    : >"$dir/apt.log"
    for package in "$@"; do
        if [ -n "${command_of[$package]}" ]; then
            printf '#!%s\nexit 0\n' "$bash" >"$dir/bin/${command_of[$package]}"
        else
            dpkg_installed+=" $package"
        fi
    done
    printf '#!%s\n[ "$1" = -u ] && echo %s\n' "$bash" "$uid" >"$dir/bin/id"
    printf '#!%s\necho "${DEBIAN_FRONTEND-}|$*" >>%q\n[ "$1" = install ] && exit %s\nexit 0\n' \
        "$bash" "$dir/apt.log" "$apt_status" >"$dir/bin/apt-get"
    # dpkg-query -W -f=FORMAT PACKAGE
    printf '#!%s\ncase " %s " in *" ${!#} "*) printf installed ;; *) exit 1 ;; esac\n' \
        "$bash" "$dpkg_installed" >"$dir/bin/dpkg-query"
    chmod +x "$dir"/bin/*
}

# Fields: name | uid | apt-get's status | installed packages | sets asked for
# | expected status | packages expected to be missing ("-" when the script
# must reject its arguments before looking).
cases=(
    'root, some missing|0|0|mandoc man-db libswe-dev libclang-rt-14-dev khal|test|0|libgtest-dev faketime dpkg-dev lintian swe-basic-data libnova-dev strace python3 python3-icalendar'
    'root, a library missing|0|0|faketime mandoc man-db dpkg-dev lintian libswe-dev swe-basic-data libnova-dev strace python3 khal|test|0|libgtest-dev python3-icalendar'
    'root, nothing missing|0|0|libgtest-dev faketime mandoc man-db dpkg-dev lintian libswe-dev swe-basic-data libnova-dev strace python3 python3-icalendar khal|test|0|'
    'root, fuzz set only|0|0|libclang-rt-14-dev|fuzz|0|clang-14'
    'root, both sets, all missing|0|0||test fuzz|0|libgtest-dev faketime mandoc man-db dpkg-dev lintian libswe-dev swe-basic-data libnova-dev strace python3 python3-icalendar khal clang-14 libclang-rt-14-dev'
    'root, a set named twice|0|0|faketime mandoc man-db dpkg-dev libswe-dev swe-basic-data libnova-dev strace python3 python3-icalendar khal|test test|0|libgtest-dev lintian'
    'root, apt-get fails|0|100|faketime|test|100|libgtest-dev mandoc man-db dpkg-dev lintian libswe-dev swe-basic-data libnova-dev strace python3 python3-icalendar khal'
    'not root, some missing|1000|0|faketime lintian libnova-dev clang-14 strace python3-icalendar|test|1|libgtest-dev mandoc man-db dpkg-dev libswe-dev swe-basic-data python3 khal'
    'not root, nothing missing|1000|0|clang-14 libclang-rt-14-dev|fuzz|0|'
    'unknown set|0|0||tests|2|-'
    'no set|0|0|||2|-'
)

n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name uid apt_status installed sets want_status want_missing <<<"$entry"
    n=$((n + 1))
    dir=$work/case$n
    # shellcheck disable=SC2086 # word lists on purpose
    machine "$dir" "$uid" "$apt_status" $installed
    # shellcheck disable=SC2086
    env -i PATH="$dir/bin" "$bash" "$script" $sets >"$dir/out" 2>"$dir/err"
    status=$?
    [ "$status" -eq "$want_status" ] ||
        fail "$name: exit status $status, expected $want_status; standard error: $(head -c 300 "$dir/err")"

    mapfile -t calls <"$dir/apt.log"
    if [ "$uid" != 0 ] || [ -z "$want_missing" ] || [ "$want_missing" = - ]; then
        [ ${#calls[@]} -eq 0 ] || fail "$name: apt-get was called: ${calls[*]}"
    else
        # update, then one install of exactly the missing packages, each with
        # debconf kept from asking questions.
        [ "${calls[0]-}" = 'noninteractive|update' ] ||
            fail "$name: the first apt-get call was '${calls[0]-}', not an update"
        install=${calls[1]-}
        if [ "${install%% *}" != 'noninteractive|install' ] || [ "$(echo "$install" | cut -d' ' -f2)" != -y ]; then
            fail "$name: the second apt-get call was '$install', not 'install -y PACKAGES'"
        else
            # shellcheck disable=SC2086
            got=$(sorted $(echo "$install" | cut -d' ' -f3-))
            # shellcheck disable=SC2086
            [ "$got" = "$(sorted $want_missing)" ] ||
                fail "$name: apt-get installs '$got', expected '$(sorted $want_missing)'"
        fi
        [ ${#calls[@]} -eq 2 ] || fail "$name: apt-get was called ${#calls[@]} times: ${calls[*]}"
    fi

    if [ "$uid" != 0 ] && [ -n "$want_missing" ]; then
        # Every missing package is named, and none that is there.
        for package in $test_set $fuzz_set; do
            if [[ " $want_missing " == *" $package "* ]]; then
                grep -qw -- "$package" "$dir/err" || fail "$name: the message does not name $package: $(cat "$dir/err")"
            else
                grep -qw -- "$package" "$dir/err" && fail "$name: the message names $package, which is installed: $(cat "$dir/err")"
            fi
        done
    fi
    [ "$want_status" -eq 0 ] && [ -z "$want_missing" ] && [ -s "$dir/err" ] &&
        fail "$name: nothing was missing, yet it printed: $(cat "$dir/err")"
done

# The Makefile asks the script before it configures or builds anything.
unset MAKEFLAGS MFLAGS MAKELEVEL
for goal in test fuzz; do
    first=$(make -n -s -C "$source_dir" "$goal" 2>/dev/null | grep -v '^make' | head -1)
    [ "$first" = "tools/test-deps $goal" ] ||
        fail "make $goal: the first command is '$first', not 'tools/test-deps $goal'"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures test-deps check(s) failed"
    exit 1
fi
echo "all test-deps checks passed"
