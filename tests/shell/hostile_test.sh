#!/usr/bin/env bash
# The built rovi binary against hostile input: tables of random bytes, of
# 10 MB, that are directories or cannot be read; a ROVI of 5,000 bytes;
# 10,000 arguments; arguments that are no Shift-JIS.  Each must give a
# calendar (or the usage text) and the right exit status, and in a sanitizer
# build no sanitizer report.
# Usage: hostile_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"
chmod 755 "$work"  # another user reads through it in the unreadable-table case

# The output is a calendar: the header, then plain rows of 75 or 76 bytes.
is_plain_calendar() {
    [ -s out ] && [ -z "$(sed -n 1p out)" ] &&
        LC_ALL=C awk 'NR > 3 && length($0) != 75 && length($0) != 76 { bad = 1 } END { exit bad || NR < 11 }' out
}

# Standard error holds nothing but table diagnostics.
only_diagnostics() {
    ! LC_ALL=C grep -q -v -E '^rovitab, line [0-9]+ : .+\.$' err
}

no_stderr() { [ -s err ] && fail "$1: unexpected standard error: $(head -3 err)"; }
# The one line that says what a place -p or ROVI named holds instead of a
# table: "rovi: PATH: REASON", the path cut to fit 80 columns.
says_why() {
    [ "$(wc -l <err)" -eq 1 ] && grep -q "^rovi: .*: $2\$" err && [ "$(wc -c <err)" -le 81 ] ||
        fail "$1: not said that it is '$2': $(head -3 err)"
}

at() { faketime '1989-12-30 20:34:26' "$@"; }

holidays=$tests/tables/four-holidays
mkdir empty
check "reference without a table" 0 env ROVI="$work/empty" "$rovi" -d 12 89
cp out no-table.out
check "reference with a table" 0 env ROVI="$holidays" "$rovi" -d 12 89
matches_golden "reference with a table" plain-12-89-holidays.out

# Random bytes, more than the reader takes in at once, in every mode.
mkdir random
perl -e 'srand(1989); print map { chr(int(rand(256))) } 1 .. 200000' >random/rovitab
for args in "-d 1989" "-d 1 90" "12 89" "-ds 2099"; do
    # shellcheck disable=SC2086
    check "random table, $args" 0 env ROVI="$work/random" "$rovi" $args
    only_diagnostics || fail "random table, $args: standard error holds more than diagnostics: $(grep -v -m 1 '^rovitab, line' err | od -c | head -2)"
    case $args in -d*) is_plain_calendar || fail "random table, $args: no calendar of 75- and 76-byte rows" ;; esac
done
check "random table, UTF-8 output" 0 env ROVI="$work/random" ROVI_CHARSET=utf-8 "$rovi" -d 1989
only_diagnostics || fail "random table, UTF-8 output: standard error holds more than diagnostics"

# 10 MB: a million lines outside every window, then a holiday and a bad
# line, whose number shows that every line before it was read and counted.
mkdir big
perl -e 'print "5 5 1 old\n" x 1048576; print "12 22 * eve\n0 0\n"' >big/rovitab
check "10 MB table" 0 env ROVI="$work/big" "$rovi" -d 12 89
[ "$(cat err)" = "rovitab, line 1048578 : bad month." ] || fail "10 MB table: standard error was '$(head -3 err)'"
grep -q -F "$(printf '12/22%16s' eve)" out || fail "10 MB table: the holiday after the 10 MB was not listed"
is_plain_calendar || fail "10 MB table: no calendar"

# 10 MB in one line: read in pieces of 255 bytes, each a line of its own,
# 41,121 bad lines in all.
mkdir oneline
perl -e 'print "x" x 10485760' >oneline/rovitab
check "10 MB line" 0 env ROVI="$work/oneline" "$rovi" -d 12 89
# The first 100 are named, the other 41021 counted.
[ "$(wc -l <err)" -eq 101 ] || fail "10 MB line: $(wc -l <err) lines on standard error, expected 101"
[ "$(sed -n 100p err)" = "rovitab, line 100 : bad month." ] || fail "10 MB line: 100th diagnostic '$(sed -n 100p err)'"
[ "$(tail -1 err)" = "rovitab: 41021 more bad lines not shown." ] || fail "10 MB line: last line '$(tail -1 err)'"
same_output "10 MB line" no-table.out

# A table that is a directory reads as no table, and the calendar says why.
mkdir -p dirtable/rovitab
check "table is a directory" 0 env ROVI="$work/dirtable" "$rovi" -d 12 89
says_why "table is a directory" "not a regular file"
same_output "table is a directory" no-table.out
check "table is a directory, -p" 0 "$rovi" -d 12 89 -pdirtable
says_why "table is a directory, -p" "not a regular file"
same_output "table is a directory, -p" no-table.out

# Files that are no regular file: a FIFO nobody writes to, endless or
# random devices, the empty device.  None is a table, and none may make rovi
# wait: each is run under a timeout that only a hang would reach.
mkdir fifo zero urandom null sparse
mkfifo fifo/rovitab
ln -s /dev/zero zero/rovitab
ln -s /dev/urandom urandom/rovitab
ln -s /dev/null null/rovitab
for dir in fifo zero urandom null; do
    check "table is $dir" 0 timeout 60 env ROVI="$work/$dir" "$rovi" -d 12 89
    says_why "table is $dir" "not a regular file"
    same_output "table is $dir" no-table.out
done
# The same found in the current directory, where the lookup goes on to the
# next place: here none, so no table either.
for dir in fifo zero; do
    check "./rovitab is $dir" 0 timeout 60 sh -c "cd '$work/$dir' && HOME='$work/empty' exec '$rovi' -d 12 89"
    no_stderr "./rovitab is $dir"
    same_output "./rovitab is $dir" no-table.out
done

# A sparse file of 20 GiB is read only up to its first 16 MiB of zeros:
# 65,793 pieces of 255 bytes and one of 1, each a line that a NUL byte
# makes a bad character, then one diagnostic for the rest.
truncate -s 20G sparse/rovitab
check "20 GiB sparse table" 0 timeout 120 env ROVI="$work/sparse" "$rovi" -d 12 89
{
    for i in $(seq 100); do echo "rovitab, line $i : bad character."; done
    echo "rovitab, line 65795 : table too long; the rest is not read."
    echo "rovitab: 65694 more bad lines not shown."
} >sparse.err
cmp -s sparse.err err || fail "20 GiB sparse table: standard error was '$(head -c 300 err)' ... '$(tail -2 err)'"
same_output "20 GiB sparse table" no-table.out

# A holiday's name and ROVI_CHARSET reach the terminal as text only.
mkdir control
printf '12 24 * \033]0;pwned\007 n\n12 25 * \033[2J\033[H n\n' >control/rovitab
check "control bytes in names" 0 env ROVI="$work/control" "$rovi" 12 89
LC_ALL=C grep -q $'\e\\]\|\e\\[2J\|\a' out && fail "control bytes in names: a name's sequence reached standard output"
grep -qF '?]0;pwned?' out || fail "control bytes in names: the name is not shown with question marks"
check "control bytes in ROVI_CHARSET" 0 env ROVI="$work/empty" ROVI_CHARSET=$'\e]0;x\a' "$rovi" -d 12 89
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f]' err && fail "control bytes in ROVI_CHARSET: they reached standard error"
grep -qF '"?]0;x?"' err || fail "control bytes in ROVI_CHARSET: the value is not shown with question marks: $(cat err)"

# A table that cannot be read, and one in a directory that cannot be
# searched.  Root reads everything, so as root the binary runs as nobody.
mkdir -p unreadable locked
cp "$holidays/rovitab" unreadable/rovitab
cp "$holidays/rovitab" locked/rovitab
chmod 000 unreadable/rovitab locked
as_other=()
if [ "$(id -u)" -eq 0 ]; then
    as_other=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    if ! "${as_other[@]}" test -x "$rovi" 2>/dev/null; then
        echo "SKIP: unreadable tables: user nobody cannot run $rovi"
        as_other=(skip)
    fi
fi
if [ "${as_other[0]-}" != skip ]; then
    # Each is named with its reason; the calendar still prints, and -q,
    # whose answer may be wrong, ends with status 2.
    # (ROVI is relative, so that the message is short wherever TMPDIR is.)
    for dir in unreadable locked; do
        check "$dir table" 0 "${as_other[@]}" env ROVI="$dir" "$rovi" -d 12 89
        [ "$(cat err)" = "rovi: $dir/rovitab: Permission denied" ] || fail "$dir table: standard error was '$(cat err)'"
        same_output "$dir table" no-table.out
        check "$dir table, -q" 2 "${as_other[@]}" env ROVI="$dir" "$rovi" -q1989-11-03
        [ -s out ] && fail "$dir table, -q: something on standard output"
    done
fi

# A ROVI, and a -p, of 5,000 bytes, naming a real directory the long way.
long_dir=$(printf '/.%.0s' $(seq 2500))
long_dir=${long_dir:0:$((5000 - ${#holidays}))}$holidays
[ ${#long_dir} -eq 5000 ] || fail "the long directory is ${#long_dir} bytes, not 5000"
check "ROVI of 5000 bytes" 0 env ROVI="$long_dir" "$rovi" -d 12 89
says_why "ROVI of 5000 bytes" "File name too long"
is_plain_calendar || fail "ROVI of 5000 bytes: no calendar"
# A path longer than the system takes is no table, from -p as from ROVI; the
# directory is relative and lower-case so that only its length decides.
mkdir -p holidays-copy2
cp "$holidays/rovitab" holidays-copy2/rovitab
long_relative=$(printf './%.0s' $(seq 2500))
long_relative=${long_relative:0:$((5000 - 14))}holidays-copy2
[ ${#long_relative} -eq 5000 ] || fail "the long relative directory is ${#long_relative} bytes, not 5000"
check "-p of 5000 bytes" 0 "$rovi" -d 12 89 "-p$long_relative"
says_why "-p of 5000 bytes" "File name too long"
same_output "-p of 5000 bytes" no-table.out
check "-p of the same directory, short" 0 "$rovi" -d 12 89 "-p${long_relative:4000}"
matches_golden "-p of the same directory, short" plain-12-89-holidays.out
check "ROVI of 5000 bytes of a" 0 env ROVI="$(printf 'a%.0s' $(seq 5000))" "$rovi" -d 12 89
same_output "ROVI of 5000 bytes of a" no-table.out
# A name longer than a directory entry can be names nothing: no table, and
# why, as for a path too long to build.
check "ROVI with a name of 300 bytes" 0 env ROVI="$(printf 'a%.0s' $(seq 300))" "$rovi" -d 12 89
says_why "ROVI with a name of 300 bytes" "File name too long"
same_output "ROVI with a name of 300 bytes" no-table.out

# 10,000 arguments: every month and year in turn, the last ones winning.
many=()
for i in $(seq 0 4998); do many+=("$((i % 12 + 1))" "$((1901 + i % 199))"); done
check "10000 arguments" 0 env ROVI="$holidays" "$rovi" "${many[@]}" -d 12 89
matches_golden "10000 arguments" plain-12-89-holidays.out
check "10000 arguments, a bad option last" 1 "$rovi" "${many[@]}" -d -x
[ -s out ] && fail "10000 arguments, a bad option last: something on standard output"
head -1 err | grep -qx "rovi: invalid option -- 'x'" || fail "10000 arguments, a bad option last: the option is not named"
sed -n 2p err | grep -q '^usage : rovi ' || fail "10000 arguments, a bad option last: no usage text"

# Bytes that are no Shift-JIS: a plain argument of no digits reads as 0 (no
# year), an era letter with such bytes after it as era year 0, an option
# letter outside d, s, i and p is the usage.
check "reference for today" 0 at "$rovi" -d
cp out today.out
check "reference for 1988" 0 "$rovi" -d 1988
cp out 1988.out
for bad in $'\x81' $'\xff' $'\x80\xa0\xfd' $'\x81\x41' $'\xe0' $'\x82\xa0\xfc\x7f'; do
    shown=$(printf '%s' "$bad" | od -An -tx1 | tr -d ' \n')
    check "argument $shown" 0 at "$rovi" -d "$bad"
    same_output "argument $shown" today.out
    check "era year $shown" 0 "$rovi" -d "h$bad"
    same_output "era year $shown" 1988.out
    check "option $shown" 1 "$rovi" -d "-$bad" 12 89
    [ -s out ] && fail "option $shown: something on standard output"
    check "directory $shown" 0 "$rovi" -d 12 89 "-p$bad"
    same_output "directory $shown" no-table.out
    check "ROVI $shown" 0 env ROVI="$bad" "$rovi" -d 12 89
    same_output "ROVI $shown" no-table.out
done
check "reference for today, UTF-8" 0 at env ROVI_CHARSET=utf-8 "$rovi" -d
cp out today-utf8.out
check "no UTF-8 in UTF-8 mode" 0 at env ROVI_CHARSET=utf-8 "$rovi" -d $'\xc3\x28' $'\xed\xa0\x80' $'\xf8\x88\x80\x80\x80'
same_output "no UTF-8 in UTF-8 mode" today-utf8.out

finish hostile-input
