#!/usr/bin/env bash
# The built rovi binary within its limits: every mode runs in a stack of
# 64 KiB (ulimit -s 64), and every line rovi writes of its own (messages,
# diagnostics, the usage, --help, --version) fits 80 columns, even when it
# repeats a value of 200 bytes.
# Usage: limits_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"
make_lower_dir
chmod 755 "$work" "$lower"  # another user reads through them in the unreadable case

# A table in UTF-8, so that its conversion runs too, with Japan's days, an
# era and days of one's own.
mkdir utf8
printf '@japan\n@era 119 5 令和\n12 20 * 誕生日 n 3\n* 25 * 給料日 n 2\n0 0\n' >utf8/rovitab

small_stack() { bash -c 'ulimit -s 64 && exec "$@"' small_stack "$@"; }

# Each mode, plain and in colour, in both character sets.
modes=("" "-d" "-1" "-d1 12 2026" "2026" "-ds 2026" "-q2026-12-25" "-q2026-12-24" "-k" "-dk 2026" "-kq2026-12-25"
    "-b2026-12-15+366" "-b2026-12-15-366" "-e 2026" "-j 2026" "-jq2026-12-25" "-y" "--color=never -3" --help --version)
for args in "${modes[@]}"; do
    for charset in sjis utf-8; do
        case $args in -q2026-12-24) want=1 ;; *) want=0 ;; esac
        # shellcheck disable=SC2086
        check "64 KiB of stack: '$args', $charset" "$want" small_stack env ROVI="$work/utf8" ROVI_CHARSET=$charset "$rovi" $args
        case $args in -q* | --*) ;; *) [ -s out ] || fail "64 KiB of stack: '$args', $charset: no output" ;; esac
    done
done
truncate -s 17M utf8/rovitab
check "64 KiB of stack: a table past 16 MiB" 0 small_stack env ROVI="$work/utf8" "$rovi" -d 2026
grep -q 'table too long' err || fail "64 KiB of stack: a table past 16 MiB: no diagnostic"

# no_line_over_80 WHAT: every line of out and err at most 80 bytes, which
# are columns for the ASCII and Shift-JIS text checked here.
no_line_over_80() {
    local file
    for file in out err; do
        LC_ALL=C awk -v what="$1 ($file)" 'length($0) > 80 { print "FAIL: " what ": a line of " length($0) " bytes: " $0; bad = 1 } END { exit bad }' "$file" ||
            failures=$((failures + 1))
    done
}

# Memory: rovi maps little more than its code and libc, and a table's text
# takes what its size calls for, so every mode runs in an address space of
# 10,000 KiB with the system table, and with a table of 16 MiB in that and
# what the table needs: its bytes, and as many again for its conversion
# when it is UTF-8.  Without that memory rovi says so, with status 2.  A
# sanitizer build reserves terabytes of address space for itself.
limited() { bash -c 'ulimit -v "$1" && shift && exec "$@"' limited "$@"; }
# same_under_limit WHAT KIB COMMAND...: the same status and bytes under the
# limit as without it.
same_under_limit() {
    local what=$1 kib=$2 status
    shift 2
    "$@" >free.out 2>free.err
    status=$?
    check "$what, in $kib KiB" "$status" limited "$kib" "$@"
    cmp -s free.out out && cmp -s free.err err || fail "$what, in $kib KiB: not what it gives without the limit: $(head -c 200 err)"
}
if LC_ALL=C grep -q -a -F __asan_init "$rovi"; then
    echo "SKIP: limits of the address space: a sanitizer build reserves more than any"
else
    data=$(realpath "$tests/../data")
    mkdir -p big-ascii big-utf8
    # Exactly 16 MiB each, with a day of their own first.
    python3 -c '
import sys
size = 16 * 1024 * 1024
for path, first in zip(sys.argv[1:], (b"12 24 * eve n\n", "12 24 * 聖夜 n\n".encode())):
    open(path, "wb").write(first + b"# " + b"x" * (size - len(first) - 3) + b"\n")
' big-ascii/rovitab big-utf8/rovitab
    table_kib=$(((16 * 1024 * 1024 + 64 + 1023) / 1024))
    for args in "${modes[@]}" "-b2026-12-01..2026-12-31"; do
        # shellcheck disable=SC2086
        same_under_limit "the system table, '$args'" 10000 env ROVI="$data" "$rovi" $args
        # shellcheck disable=SC2086
        same_under_limit "a table of 16 MiB, '$args'" $((10000 + table_kib)) env ROVI="$work/big-ascii" "$rovi" $args
        # shellcheck disable=SC2086
        same_under_limit "a table of 16 MiB in UTF-8, '$args'" $((10000 + 2 * table_kib)) env ROVI="$work/big-utf8" "$rovi" $args
    done
    check "a table of 16 MiB, its day" 0 limited $((10000 + table_kib)) env ROVI="$work/big-ascii" "$rovi" -q2026-12-24
    [ "$(cat out)" = "2026-12-24 eve" ] || fail "a table of 16 MiB, its day: standard output '$(cat out)'"
    check "a table of 16 MiB in UTF-8, its day" 0 limited $((10000 + 2 * table_kib)) env ROVI="$work/big-utf8" ROVI_CHARSET=utf-8 "$rovi" -q2026-12-24
    [ "$(cat out)" = "2026-12-24 聖夜" ] || fail "a table of 16 MiB in UTF-8, its day: standard output '$(cat out)'"
    # Too little for the table's bytes, or for the UTF-8 table's conversion.
    for case in "big-ascii 10000" "big-utf8 $((10000 + table_kib))"; do
        read -r dir kib <<<"$case"
        for args in "-q2026-12-24" "-d 12 2026" "-e 2026" "-b2026-12-01+3" "-j 2026"; do
            # shellcheck disable=SC2086
            check "$dir in $kib KiB, '$args'" 2 limited "$kib" env ROVI="$work/$dir" "$rovi" $args
            [ -s out ] && fail "$dir in $kib KiB, '$args': standard output '$(head -c 200 out)'"
            [ "$(cat err)" = "rovi: out of memory" ] || fail "$dir in $kib KiB, '$args': standard error '$(head -c 200 err)'"
        done
    done
    # -b's walk keeps the entries of each month it may reach in memory
    # mapped as a table fills it: 100 entries in each of 2,400 months, the
    # most it keeps, take 2.8 MiB, and less than as much again while it
    # last grows.  Each is a day off of kind n, so that the answer is the
    # weekdays after the 28th.  Beyond the least in which the walk runs with the system table
    # (found to 64 KiB), such a table runs in its bytes and that, and says
    # it is out of memory in its bytes and 256 KiB.
    mkdir -p full-walk
    python3 -c '
import sys
lines = ("%d %d %d x n\n" % (m, i % 28 + 1, y) for y in range(1901, 2100) for m in range(1, 13) for i in range(100))
open(sys.argv[1], "w").write("".join(lines))
' full-walk/rovitab
    span=-b1901-01-01..2099-12-31
    low=0 high=10000
    while [ $((high - low)) -gt 64 ]; do
        mid=$(((low + high) / 2))
        if limited "$mid" env ROVI="$data" "$rovi" "$span" >/dev/null 2>&1; then high=$mid; else low=$mid; fi
    done
    walk_kib=$(((241300 * 12 * 2 + 1023) / 1024))
    full_kib=$((($(stat -c %s full-walk/rovitab) + 64 + 1023) / 1024))
    same_under_limit "a table that fills every month of the walk" $((high + full_kib + walk_kib + 256)) env ROVI="$work/full-walk" "$rovi" "$span"
    [ "$(cat out)" = 4158 ] || fail "a table that fills every month of the walk: standard output '$(head -c 200 out)'"
    check "a table that fills every month of the walk, in $((high + full_kib + 256)) KiB" 2 limited $((high + full_kib + 256)) env ROVI="$work/full-walk" "$rovi" "$span"
    [ -s out ] && fail "the walk without memory: standard output '$(head -c 200 out)'"
    [ "$(cat err)" = "rovi: out of memory" ] || fail "the walk without memory: standard error '$(head -c 200 err)'"
    # Under a limit too small for rovi to be loaded at all, the loader says
    # so, or the kernel, having let go of the old program, cannot finish
    # execve(2) and ends the process: a signal, but none that rovi raised.
    for kib in 8000 6000 5000 4000 3000 2000 1500 1000 500; do
        # (In a subshell of its own, which says "Segmentation fault" where
        # no one reads it.)
        (strace -f -qq -o exec.trace -e trace=execve bash -c 'ulimit -v "$1" && exec "$2" --version' limited "$kib" "$rovi" >out 2>err; exit $?) 2>/dev/null
        status=$?
        if [ "$status" -eq 0 ]; then
            grep -q '^rovi ' out || fail "--version in $kib KiB: standard output '$(head -c 200 out)'"
        elif [ "$status" -eq 127 ]; then
            grep -q 'error while loading shared libraries' err || fail "--version in $kib KiB: status 127: $(head -c 200 err)"
        elif ! grep 'execve(' exec.trace | tail -1 | grep -q ' = -1 ENOMEM' || ! grep -q 'killed by SIGSEGV' exec.trace; then
            fail "--version in $kib KiB: status $status: $(head -c 200 err) $(tail -3 exec.trace)"
        fi
    done
fi

# A ROVI_CHARSET of 200 bytes, in every mode that reads it.
long_value=$(printf 'x%.0s' $(seq 200))
for args in "-d" "-q2026-12-25" --version; do
    # shellcheck disable=SC2086
    check "ROVI_CHARSET of 200 bytes: '$args'" 0 env ROVI="$work/utf8" ROVI_CHARSET="$long_value" "$rovi" $args
    grep -q '"x*\.\.\." is unknown' err || fail "ROVI_CHARSET of 200 bytes: '$args': the value is not cut: $(cat err)"
    no_line_over_80 "ROVI_CHARSET of 200 bytes: '$args'"
done

# A table directory of 200 bytes, through ROVI and (lower-case) through -p,
# holding a table that cannot be read and, beside it, one that can.
as_other=()
if [ "$(id -u)" -eq 0 ]; then
    as_other=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    "${as_other[@]}" test -x "$rovi" 2>/dev/null || as_other=(skip)
fi
for base in "$work" "$lower"; do
    dir=$base/$(printf 'd%.0s' $(seq $((200 - ${#base} - 1))))
    [ ${#dir} -eq 200 ] || fail "the long directory is ${#dir} bytes, not 200"
    mkdir -p "$dir/readable" "$dir/unreadable"
    printf '0 0\n%.0s' $(seq 150) >"$dir/readable/rovitab"
    echo "12 25 * x n" >"$dir/unreadable/rovitab"
    chmod 755 "$dir" "$dir"/*
    chmod 000 "$dir/unreadable/rovitab"
    how=ROVI
    [ "$base" = "$lower" ] && how=-p
    for table in readable unreadable; do
        envs=() args=()
        if [ "$how" = ROVI ]; then envs=(ROVI="$dir/$table/"); else args=("-p$dir/$table/"); fi
        runner=()
        if [ "$table" = unreadable ]; then
            [ "${as_other[0]-}" = skip ] && { echo "SKIP: an unreadable table: nobody cannot run $rovi"; continue; }
            runner=("${as_other[@]}")
        fi
        for mode in "-d 12 2026" "-q2026-12-25" --version; do
            what="a table directory of 200 bytes through $how, $table, '$mode'"
            [ "$mode" = --version ] && [ "$how" = -p ] && continue  # --version stands alone
            case $table/$mode in unreadable/-q*) want=2 ;; readable/-q*) want=1 ;; *) want=0 ;; esac
            # shellcheck disable=SC2086
            check "$what" "$want" "${runner[@]}" env "${envs[@]}" "$rovi" "${args[@]}" $mode
            no_line_over_80 "$what"
            case $table/$mode in
            readable/--version) grep -q '^table: .*\.\.\.; charset: Shift-JIS$' out || fail "$what: the path is not cut: $(cat out)" ;;
            unreadable/*) grep -q '^rovi: .*\.\.\.: Permission denied$' err || fail "$what: the path is not cut: $(cat err)" ;;
            esac
        done
    done
done

# The usage text and --help.
check "the usage" 1 "$rovi" -x
no_line_over_80 "the usage"
check "--help" 0 "$rovi" --help
no_line_over_80 "--help"
# In Japanese, in Shift-JIS, where a byte is a column.
check "--help in Japanese" 0 env LANG=ja_JP.SJIS "$rovi" --help
no_line_over_80 "--help in Japanese"
grep -qF "$(printf 'オプション' | iconv -f UTF-8 -t CP932)" out || fail "--help under LANG=ja_JP.SJIS is not in Japanese"
check "--help in Japanese, 64 KiB of stack" 0 small_stack env LANG=ja_JP.UTF-8 "$rovi" --help

finish limits
