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
