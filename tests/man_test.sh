#!/usr/bin/env bash
# The manual page: it renders without a warning in both of Debian's
# formatters, it names the version being built, and its list of table
# diagnostics is exactly the set of messages rovi prints, word for word.
# Usage: man_test.sh ROVI_BINARY SOURCE_DIR VERSION
set -u
rovi=$(realpath "$1")
source_dir=$(realpath "$2")
version=$3
page=$source_dir/man/rovi.1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
unset ROVI ROVI_CHARSET NO_COLOR

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in mandoc man iconv; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (.ci/run installs it)"; exit 1; }
done

# mandoc's lint reports style faults too, and exits 0 only without any.
mandoc -Tlint "$page" >"$work/lint" 2>&1 || fail "mandoc -Tlint: $(cat "$work/lint")"
[ -s "$work/lint" ] && fail "mandoc -Tlint printed: $(cat "$work/lint")"

# groff through man-db, as `man rovi` shows it on a UTF-8 terminal.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/rendered" 2>"$work/warnings"
status=$?
[ "$status" -eq 0 ] || fail "man -l exited with status $status"
[ -s "$work/warnings" ] && fail "man --warnings: $(head -5 "$work/warnings")"
grep -q 'THE HOLIDAY TABLE' "$work/rendered" || fail "man -l rendered no holiday-table section"
grep -q '神有月' "$work/rendered" || fail "man -l lost the Japanese text (神有月)"

grep -q "^\.TH ROVI 1 [^ ]* \"rovi $version\"" "$page" || fail "the .TH line does not name rovi $version: $(grep '^\.TH' "$page")"

# The usage text's first line, as rovi prints it, is quoted in the page.
"$rovi" -x >/dev/null 2>"$work/usage"
usage=$(head -1 "$work/usage")
grep -qxF "$usage" <(sed 's/^ *//' "$work/rendered") || fail "the page does not quote the usage line '$usage'"

# Each bad line, the table in which it stands, and the message it must give.
# Fields: message | charset | table line (UTF-8; converted to Shift-JIS unless
# the charset is utf-8).
cases=(
    'bad @colour|sjis|@sun'
    'bad @colour|sjis|@foo'
    '@sat must not be same as @sun or @hol|sjis|@sat 1'
    'bad @era|sjis|@era 89 1 令和'
    'bad @era|sjis|@era 119 13 令和'
    'bad month|sjis|0 5'
    'bad month|sjis|jan 5'
    'missing date|sjis|11'
    'bad date|sjis|5 0'
    'bad year|sjis|5 5 0'
    'name too long|sjis|1 1 * 12345678901234567'
    'unknown SUSPEND|sjis|5 3 * 憲法記念日 x'
    'bad colour|sjis|5 3 * 憲法記念日 n 4'
    'bad character|utf-8|1 1 * café'
)
printed=()
for case in "${cases[@]}"; do
    IFS='|' read -r message charset line <<<"$case"
    mkdir -p "$work/table"
    if [ "$charset" = utf-8 ]; then
        printf '%s\n' "$line" >"$work/table/rovitab"
    else
        printf '%s\n' "$line" | iconv -f UTF-8 -t CP932 >"$work/table/rovitab"
    fi
    ROVI="$work/table" ROVI_CHARSET=$charset "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
    got=$(cat "$work/err")
    [ "$got" = "rovitab, line 1 : $message." ] || fail "table line '$line': rovi said '$got', expected 'rovitab, line 1 : $message.'"
    printed+=("$message")
done

# The page's Diagnostics list: the .B tags between ".SS Diagnostics" and the
# next heading, with roff's "\-" read as "-".
documented=$(sed -n '/^\.SS Diagnostics/,/^\.S[SH] [^D]/p' "$page" | grep -A1 '^\.TP' | sed -n 's/^\.B //p' | sed 's/\\-/-/g' | sort -u)
expected=$(printf '%s\n' "${printed[@]}" | sort -u)
[ -n "$documented" ] || fail "no diagnostics found in the page"
if [ "$documented" != "$expected" ]; then
    fail "the page's diagnostics differ from rovi's messages:
$(diff <(echo "$expected") <(echo "$documented") | sed -n 's/^</  printed, not documented:/p; s/^>/  documented, never printed:/p')"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures manual-page check(s) failed"
    exit 1
fi
echo "all manual-page checks passed"
