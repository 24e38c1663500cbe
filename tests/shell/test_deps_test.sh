#!/usr/bin/env bash
# tools/test-deps on a pretend machine: its PATH holds only stand-ins for id,
# dpkg-query, apt-get, locale and localedef (apt-get and localedef record how
# they were called) and for whichever tools a case has installed, so nothing
# is looked up on or installed into the real machine.  As root the script
# must run apt-get update and then install exactly the missing packages, and
# after them make each missing locale with localedef; as anyone else it must
# name what is missing, fail and leave apt-get and localedef alone.  The
# Makefile must ask it before building.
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
# (none for a library or data, which dpkg is asked about).
declare -A command_of=(
    [libgtest-dev]= [faketime]=faketime [mandoc]=mandoc [man-db]=man
    [dpkg-dev]=dpkg-shlibdeps [lintian]=lintian [strace]=strace [valgrind]=valgrind [python3]=python3
    [libswe-dev]= [swe-basic-data]= [libnova-dev]= [python3-icalendar]= [khal]=khal
    [quantlib-python]= [zsh]=zsh [bash-completion]= [jq]=jq [ncal]=ncal [locales]=
    [clang-14]=clang++-14 [libclang-rt-14-dev]=
)
test_set="libgtest-dev faketime mandoc man-db dpkg-dev lintian libswe-dev swe-basic-data libnova-dev strace valgrind python3 python3-icalendar khal quantlib-python zsh bash-completion jq ncal locales"
fuzz_set="clang-14 libclang-rt-14-dev"
# The locales the test set needs, and how localedef is asked to make each.
locale_set="ja_JP.UTF-8"
declare -A localedef_of=([ja_JP.UTF-8]="-i ja_JP -c -f UTF-8 ja_JP.UTF-8")

sorted() { printf '%s\n' "$@" | sort | tr '\n' ' '; }
# only WORDS... -- SET...: the words that are in the set, in their order.
only() {
    local word out=() set
    while [ "$1" != -- ]; do out+=("$1"); shift; done
    shift
    set=" $* "
    for word in "${out[@]}"; do
        [[ $set == *" $word "* ]] && printf '%s ' "$word"
    done
}

# machine DIR UID APT_STATUS LOCALES LOCALEDEF INSTALLED...: a PATH directory
# in which the INSTALLED packages are present, id -u answers UID, and
#   apt-get writes "DEBIAN_FRONTEND|ARGUMENTS" to DIR/apt.log and exits with
#     APT_STATUS from an install (0 from an update);
#   locale -a lists C, C.utf8, POSIX and the LOCALES (words, as glibc
#     spells them: ja_JP.utf8; "-" for none);
#   localedef writes its arguments to DIR/localedef.log and, as LOCALEDEF
#     says, makes the locale and exits 0 ("makes"), makes it and exits 1 as
#     it does after warnings under -c ("warns"), or makes nothing and exits
#     4 ("fails").
# Both apt-get and localedef add their name to DIR/calls.log, in call order.
machine() {
    local dir=$1 uid=$2 apt_status=$3 listed=$4 localedef=$5 package dpkg_installed= name
    shift 5
    mkdir -p "$dir/bin"
    : >"$dir/apt.log"
    : >"$dir/localedef.log"
    : >"$dir/calls.log"
    printf '%s\n' C C.utf8 POSIX >"$dir/locales"
    [ "$listed" = - ] || for name in $listed; do echo "$name" >>"$dir/locales"; done
    for package in "$@"; do
        if [ -n "${command_of[$package]}" ]; then
            printf '#!%s\nexit 0\n' "$bash" >"$dir/bin/${command_of[$package]}"
        else
            dpkg_installed+=" $package"
        fi
    done
    printf '#!%s\n[ "$1" = -u ] && echo %s\n' "$bash" "$uid" >"$dir/bin/id"
    printf '#!%s\necho apt-get >>%q\necho "${DEBIAN_FRONTEND-}|$*" >>%q\n[ "$1" = install ] && exit %s\nexit 0\n' \
        "$bash" "$dir/calls.log" "$dir/apt.log" "$apt_status" >"$dir/bin/apt-get"
    # dpkg-query -W -f=FORMAT PACKAGE
    printf '#!%s\ncase " %s " in *" ${!#} "*) printf installed ;; *) exit 1 ;; esac\n' \
        "$bash" "$dpkg_installed" >"$dir/bin/dpkg-query"
    printf '#!%s\n[ "$*" = -a ] || exit 1\nwhile read -r l; do echo "$l"; done <%q\n' \
        "$bash" "$dir/locales" >"$dir/bin/locale"
    # localedef ... NAME: the locale is listed as glibc lists what it made,
    # ja_JP.UTF-8 as ja_JP.utf8.
    {
        printf '#!%s\necho localedef >>%q\necho "$*" >>%q\n' "$bash" "$dir/calls.log" "$dir/localedef.log"
        printf 'name=${!#}; name=${name%%%%.*}.utf8\n'
        case $localedef in
        makes) printf 'echo "$name" >>%q\nexit 0\n' "$dir/locales" ;;
        warns) printf 'echo "$name" >>%q\nexit 1\n' "$dir/locales" ;;
        fails) printf 'exit 4\n' ;;
        esac
    } >"$dir/bin/localedef"
    chmod +x "$dir"/bin/*
}

all_test=$test_set
# Fields: name | uid | apt-get's status | installed packages | locales listed
# ("-" for none beyond C and POSIX) | what localedef does | sets asked for |
# expected status | packages and locales expected to be missing ("-" when the
# script must reject its arguments before looking).
cases=(
    "root, some missing|0|0|mandoc man-db libswe-dev libclang-rt-14-dev khal zsh|ja_JP.utf8|makes|test|0|libgtest-dev faketime dpkg-dev lintian swe-basic-data libnova-dev strace valgrind python3 python3-icalendar quantlib-python bash-completion jq ncal locales"
    "root, a library missing|0|0|faketime mandoc man-db dpkg-dev lintian libswe-dev swe-basic-data libnova-dev strace valgrind python3 khal zsh bash-completion jq ncal locales|ja_JP.utf8|makes|test|0|libgtest-dev python3-icalendar quantlib-python"
    "root, nothing missing|0|0|$all_test|ja_JP.utf8|makes|test|0|"
    "root, the locale listed as its name is written|0|0|$all_test|ja_JP.UTF-8|makes|test|0|"
    "root, fuzz set only|0|0|libclang-rt-14-dev|-|makes|fuzz|0|clang-14"
    "root, both sets, all missing|0|0||-|makes|test fuzz|0|$all_test clang-14 libclang-rt-14-dev ja_JP.UTF-8"
    "root, a set named twice|0|0|faketime mandoc man-db dpkg-dev libswe-dev swe-basic-data libnova-dev strace valgrind python3 python3-icalendar khal quantlib-python zsh bash-completion jq ncal locales|ja_JP.utf8|makes|test test|0|libgtest-dev lintian"
    "root, apt-get fails|0|100|faketime|-|makes|test|100|libgtest-dev mandoc man-db dpkg-dev lintian libswe-dev swe-basic-data libnova-dev strace valgrind python3 python3-icalendar khal quantlib-python zsh bash-completion jq ncal locales ja_JP.UTF-8"
    "root, only the locale missing|0|0|$all_test|-|makes|test|0|ja_JP.UTF-8"
    "root, another Japanese locale only|0|0|$all_test|ja_JP.eucjp ja_JP.sjis|makes|test|0|ja_JP.UTF-8"
    "root, localedef warns but makes it|0|0|$all_test|-|warns|test|0|ja_JP.UTF-8"
    "root, localedef makes nothing|0|0|$all_test|-|fails|test|1|ja_JP.UTF-8"
    "not root, some missing|1000|0|faketime lintian libnova-dev clang-14 strace python3-icalendar jq|-|makes|test|1|libgtest-dev mandoc man-db dpkg-dev libswe-dev swe-basic-data valgrind python3 khal quantlib-python zsh bash-completion ncal locales ja_JP.UTF-8"
    "not root, only the locale missing|1000|0|$all_test|-|makes|test|1|ja_JP.UTF-8"
    "not root, nothing missing|1000|0|clang-14 libclang-rt-14-dev|-|makes|fuzz|0|"
    "unknown set|0|0||-|makes|tests|2|-"
    "no set|0|0||-|makes||2|-"
)

n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name uid apt_status installed listed localedef sets want_status want_missing <<<"$entry"
    n=$((n + 1))
    dir=$work/case$n
    # shellcheck disable=SC2086 # word lists on purpose
    machine "$dir" "$uid" "$apt_status" "$listed" "$localedef" $installed
    # shellcheck disable=SC2086
    env -i PATH="$dir/bin" "$bash" "$script" $sets >"$dir/out" 2>"$dir/err"
    status=$?
    [ "$status" -eq "$want_status" ] ||
        fail "$name: exit status $status, expected $want_status; standard error: $(head -c 300 "$dir/err")"
    # shellcheck disable=SC2086
    want_packages=$(only $want_missing -- $test_set $fuzz_set)
    # shellcheck disable=SC2086
    want_locales=$(only $want_missing -- $locale_set)

    mapfile -t calls <"$dir/apt.log"
    if [ "$uid" != 0 ] || [ -z "$want_packages" ]; then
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
            [ "$got" = "$(sorted $want_packages)" ] ||
                fail "$name: apt-get installs '$got', expected '$(sorted $want_packages)'"
        fi
        [ ${#calls[@]} -eq 2 ] || fail "$name: apt-get was called ${#calls[@]} times: ${calls[*]}"
    fi

    # As root, each missing locale is made once, with the locale's own
    # definition and character map, and after the packages (the definitions
    # come with Debian's locales); not at all when apt-get failed.
    mapfile -t made <"$dir/localedef.log"
    expected=()
    if [ "$uid" = 0 ] && [ "$apt_status" = 0 ]; then
        for locale in $want_locales; do expected+=("${localedef_of[$locale]}"); done
    fi
    [ "${made[*]-}" = "${expected[*]-}" ] ||
        fail "$name: localedef was called as '${made[*]-}', expected '${expected[*]-}'"
    if [ ${#made[@]} -gt 0 ] && [ "$(tail -1 "$dir/calls.log")" != localedef ]; then
        fail "$name: apt-get ran after localedef: $(paste -sd ' ' "$dir/calls.log")"
    fi
    if [ "$localedef" = fails ] && [ ${#made[@]} -gt 0 ]; then
        for locale in $want_locales; do
            grep -q "could not make .*$locale" "$dir/err" || fail "$name: the failure does not name $locale: $(cat "$dir/err")"
        done
    fi

    if [ "$uid" != 0 ] && [ -n "$want_missing" ]; then
        # Every missing package and locale is named, and none that is there.
        for package in $test_set $fuzz_set $locale_set; do
            if [[ " $want_missing " == *" $package "* ]]; then
                grep -qw -- "$package" "$dir/err" || fail "$name: the message does not name $package: $(cat "$dir/err")"
            else
                grep -qw -- "$package" "$dir/err" && fail "$name: the message names $package, which is there: $(cat "$dir/err")"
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
