#!/usr/bin/env bash
# End-to-end checks of the built rovi binary: the real clock (set with
# faketime), the real environment, standard streams and exit statuses.
# Usage: end_to_end_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"

at() { faketime "$1" "${@:2}"; }

# Today comes from the clock: the three months around it, today blinking
# (in colour, as on a terminal).
check "no arguments" 0 at '1989-12-30 20:34:26' "$rovi" --color=always
matches_golden "no arguments" colour-12-89.out
[ -s err ] && fail "no arguments: unexpected standard error: $(cat err)"
grep -q $'\e\\[34;5m30' out || fail "no arguments: today (a Saturday) does not blink in the Saturday colour"

check "today in 2026" 0 at '2026-12-20 08:00:00' "$rovi" -d
grep -q '   November  ' out && grep -q '    January  ' out || fail "today in 2026: November to January not shown"
grep -q '2026' out && grep -q '2027' out || fail "today in 2026: the header does not name 2026 and 2027"

check "local time decides the date" 0 env TZ=Asia/Tokyo faketime '@630000000' "$rovi" -d
grep -q '   December  ' out || fail "local time: 1989-12-17 in Tokyo should show December"

check "a year" 0 at '1989-12-30 12:00:00' "$rovi" -d 1989
matches_golden "a year" plain-1989.out

# -y shows the whole of the year given, wherever it stands, or of this
# year, a month beside it left out: the year ncal shows with the same
# arguments.
if command -v ncal >/dev/null; then
    for args in "-y" "-y 2020" "2020 -y" "-y 3 2026" "3 2026 -y" "-y 1916" "-y 8 2020"; do
        # shellcheck disable=SC2086
        check "-y as $args" 0 at '2026-05-07 12:00:00' "$rovi" -d $args
        shown=$(grep -o '[12][0-9][0-9][0-9] ' out | head -1 | tr -d ' ')
        months=$(grep -c 'January\|February\|March\|April\|May\|June\|July\|August\|September\|October\|November\|December' out)
        # shellcheck disable=SC2086
        wanted=$(at '2026-05-07 12:00:00' ncal $args 2>/dev/null | grep -o '[12][0-9][0-9][0-9]' | head -1)
        [ "$shown" = "$wanted" ] || fail "-y as $args: rovi shows $shown, ncal $wanted"
        [ "$months" -eq 4 ] || fail "-y as $args: $months rows of months, not the four of a year"
    done
else
    fail "ncal is not installed (tools/test-deps test installs it)"
fi

# A bad argument: what was refused and the usage on standard error only,
# status 1.
check "bad option" 1 "$rovi" -x 12 89
[ -s out ] && fail "bad option: something was written to standard output"
head -1 err | grep -qx "rovi: invalid option -- 'x'" || fail "bad option: the option is not named"
sed -n 2p err | grep -qx 'usage : rovi \[ -dis \] \[ -pPATHNAME \] YEAR MONTH' || fail "bad option: no usage text"
[ "$(wc -l <err)" -eq 6 ] || fail "bad option: not the refusal and the usage's five lines"

check "year out of range" 1 "$rovi" 2100

# A calendar that cannot be written is not a success.
if [ -w /dev/full ]; then
    "$rovi" 12 89 >/dev/full 2>err
    status=$?
    [ "$status" -eq 2 ] || fail "full disk: exit status $status, expected 2"
    grep -q '^rovi: No space left on device$' err || fail "full disk: message was '$(cat err)'"
fi
"$rovi" 12 89 >&- 2>err
[ $? -eq 2 ] || fail "closed standard output: the failure was not reported in the status"

# The table: ROVI, -p overriding it, the current directory, unreadable tables.
mkdir -p cwd elsewhere unreadable dirtable/rovitab
cp "$tests/tables/four-holidays/rovitab" cwd/rovitab
printf '1 2 * other\n' >elsewhere/rovitab
printf '1 3 * secret\n' >unreadable/rovitab
chmod 000 unreadable/rovitab

check "ROVI" 0 env ROVI="$tests/tables/four-holidays" "$rovi" -d 12 89
matches_golden "ROVI" plain-12-89-holidays.out
# -p lower-cases its argument, so it is given a lower-case path relative to
# the test's own directory, wherever the checkout and TMPDIR are.
check "-p overrides ROVI" 0 env ROVI="$work/elsewhere" "$rovi" -d 12 89 -pcwd
matches_golden "-p overrides ROVI" plain-12-89-holidays.out
check "current directory" 0 sh -c "cd cwd && exec '$rovi' -d 12 89"
matches_golden "current directory" plain-12-89-holidays.out
check "colour listing" 0 env ROVI="$tests/tables/four-holidays" "$rovi" --color=always 12 89
grep -q $'\e\\[31;7m11/ 3\e\\[m         culture' out || fail "colour listing: 3 November not listed in reverse red"
if [ "$(id -u)" -ne 0 ]; then
    check "unreadable table" 0 env ROVI="$work/unreadable" "$rovi" -d 1 90
    [ -s err ] && fail "unreadable table: a message was printed"
    grep -q secret out && fail "unreadable table: its entry was shown"
fi
check "directory named rovitab" 0 env ROVI="$work/dirtable" "$rovi" -d 1 90
grep -q ': not a regular file$' err || fail "directory named rovitab: not said: '$(cat err)'"

# Is today a day off?  With the system table, as the clock says.
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
check "-q on a substitute holiday" 0 at '2026-05-06 09:00:00' env ROVI="$tests/../data" "$rovi" -q
[ "$(cat out)" = "$(sjis '2026-05-06 振替休日')" ] || fail "-q on 2026-05-06: printed '$(iconv -f CP932 -t UTF-8 out)'"
[ -s err ] && fail "-q on 2026-05-06: unexpected standard error: $(cat err)"
check "-q on a working day" 1 at '2026-05-07 09:00:00' env ROVI="$tests/../data" "$rovi" -q
[ -s out ] && fail "-q on 2026-05-07: printed '$(cat out)'"
check "-q with a bad date" 2 "$rovi" -q2026-13-30
grep -qx 'rovi: -q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31' err || fail "-q with a bad date: '$(cat err)'"
check "-q with a date that does not exist" 2 "$rovi" -q 2026/2/30
grep -qx 'rovi: no such date: 2026/2/30' err || fail "-q with a date that does not exist: '$(cat err)'"

# The locale decides the character set unless ROVI_CHARSET does, and the
# same way on a real terminal (a pseudo-terminal), through a
# pipe and into a file.
ROVI="$work/elsewhere" "$rovi" -d 12 89 >piped.out
iconv -f CP932 -t UTF-8 piped.out >piped-utf8.out
settings=("LANG=C.UTF-8|piped-utf8.out" "LANG=ja_JP.UTF-8|piped-utf8.out" "LC_ALL=ja_JP.utf8 LANG=C|piped-utf8.out"
    "LC_CTYPE=en_US.UTF-8@euro|piped-utf8.out" "LC_ALL= LANG=C.UTF-8|piped-utf8.out" "LANG=C|piped.out"
    "LANG=POSIX|piped.out" "LANG=ja_JP.SJIS|piped.out" "LC_ALL=C LANG=C.UTF-8|piped.out"
    "ROVI_CHARSET=sjis LANG=C.UTF-8|piped.out" "ROVI_CHARSET=utf-8 LANG=C|piped-utf8.out" "|piped.out")
for setting in "${settings[@]}"; do
    vars=${setting%%|*}
    expected=${setting#*|}
    # shellcheck disable=SC2086
    env -u LC_ALL -u LC_CTYPE -u LANG ROVI="$work/elsewhere" $vars "$rovi" -d 12 89 | cat >pipe.out
    cmp -s "$expected" pipe.out || fail "pipe with '$vars': not the bytes of $expected: $(cmp "$expected" pipe.out 2>&1 | head -1)"
    # shellcheck disable=SC2086
    env -u LC_ALL -u LC_CTYPE -u LANG ROVI="$work/elsewhere" $vars "$rovi" -d 12 89 >file.out
    cmp -s "$expected" file.out || fail "file with '$vars': not the bytes of $expected"
done
command -v python3 >/dev/null || { echo "python3 is not installed (Debian package python3)"; exit 1; }
for setting in "${settings[@]}"; do
    vars=${setting%%|*}
    # shellcheck disable=SC2086
    on_terminal env -u LC_ALL -u LC_CTYPE -u LANG ROVI="$work/elsewhere" $vars "$rovi" -d 12 89 >terminal.out ||
        fail "terminal with '$vars': exit status $?"
    cmp -s "${setting#*|}" terminal.out || fail "terminal with '$vars': not the bytes of ${setting#*|}: $(cmp "${setting#*|}" terminal.out 2>&1 | head -1)"
done

# In a UTF-8 locale a whole year through a pipe is valid UTF-8, the
# Shift-JIS calendar converted, and -q's answer is UTF-8 too.
ROVI="$tests/../data" LANG=C "$rovi" 2026 >year-sjis.out
ROVI="$tests/../data" LANG=C.UTF-8 "$rovi" 2026 | cat >year-utf8.out
iconv -f UTF-8 -t UTF-8 year-utf8.out >/dev/null 2>&1 || fail "a year in a UTF-8 locale: not valid UTF-8"
iconv -f CP932 -t UTF-8 year-sjis.out | cmp -s - year-utf8.out || fail "a year in a UTF-8 locale: not the Shift-JIS calendar converted"
grep -q '令和8' year-utf8.out || fail "a year in a UTF-8 locale: no 令和8 in the header"
[ "$(ROVI="$tests/../data" LANG=C.UTF-8 "$rovi" -q2026-05-06 | cat)" = '2026-05-06 振替休日' ] ||
    fail "-q in a UTF-8 locale through a pipe: not '2026-05-06 振替休日' in UTF-8"

# rovi converts between Shift-JIS and UTF-8 itself: nothing of iconv is
# linked or called.
if command -v nm >/dev/null; then
    nm -D "$rovi" | grep -qi iconv && fail "the binary uses iconv: $(nm -D "$rovi" | grep -i iconv | head -3)"
fi

finish end-to-end
