#!/usr/bin/env bash
# The manual page: it renders without a warning in both of Debian's
# formatters, it names the version being built, it quotes the usage text,
# its options are the ones rovi takes, it names every variable rovi reads,
# and its list of table diagnostics is exactly the set of messages rovi
# prints, word for word, with the forms of the lines about the table as a
# whole.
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
unset ROVI ROVI_CHARSET NO_COLOR TERM
# The locale decides the character set of the output: every check says the
# one it means, and the rest run in the C locale, whatever the caller's is.
unset LC_ALL LC_CTYPE LC_MESSAGES
export LANG=C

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

# The usage text, every line as rovi prints it, is quoted in the page.
"$rovi" -x >/dev/null 2>"$work/usage"
[ -s "$work/usage" ] || fail "rovi -x printed no usage text"
sed 's/^ *//' "$work/rendered" >"$work/rendered-lines"
while IFS= read -r usage; do
    usage=$(sed 's/^ *//' <<<"$usage")
    grep -qxF "$usage" "$work/rendered-lines" || fail "the page does not quote the usage line '$usage'"
done <"$work/usage"

# roff source of one section (.SH NAME up to the next .SH).
section() { sed -n "/^\.SH $1\$/,/^\.SH /p" "$page" | sed '$d'; }

# The option letters: those rovi takes (any other gives the usage text) are
# those the page's OPTIONS section gives a paragraph of its own.
mkdir -p "$work/empty"
taken=$(for letter in {a..z} {0..9}; do
    ROVI="$work/empty" "$rovi" "-$letter" 5 2019 >/dev/null 2>"$work/err" </dev/null
    grep -q '^usage : ' "$work/err" || echo "$letter"
done | LC_ALL=C sort | tr -d '\n')
documented_letters=$(section OPTIONS | grep -A1 '^\.TP' | sed -n 's/^\.B[IR]* \\-\([a-z0-9]\).*/\1/p' | LC_ALL=C sort -u | tr -d '\n')
[ "$taken" = "$documented_letters" ] || fail "rovi takes the option letters '$taken', the page documents '$documented_letters'"

# Each word option the page documents is answered on standard output, status 0.
for word in $(section OPTIONS | grep -A1 '^\.TP' | sed -n 's/^\.B \\-\\-\([a-z]*\)$/\1/p'); do
    ROVI="$work/empty" "$rovi" "--$word" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 0 ] && [ -s "$work/out" ] && [ ! -s "$work/err" ] ||
        fail "rovi --$word: status $status, $(wc -c <"$work/out") bytes out, standard error '$(head -c 200 "$work/err")'"
done

# Every variable rovi looks up has an entry under ENVIRONMENT.
environment=$(section ENVIRONMENT | grep -A1 '^\.TP' | sed -n 's/^\.BR* //p' | tr -d '",' | tr ' ' '\n')
variables=$(grep -o 'getenv("[A-Za-z_]*")' "$source_dir/src/main.cpp" | sed 's/getenv("\(.*\)")/\1/' | sort -u)
[ -n "$variables" ] || fail "found no getenv calls in src/main.cpp"
for variable in $variables; do
    grep -qxF "$variable" <<<"$environment" || fail "ENVIRONMENT does not describe $variable, which rovi reads"
done

# Each bad table, the line and message it must give.  Fields: message | line
# | table kind | table text (UTF-8, with \n between lines).  Kinds: sjis, the
# text converted to Shift-JIS; utf-8, the text as it is; oversize, the text
# and then NUL bytes up to one byte past the 16 MiB rovi reads.  NUL bytes
# end no line, so 16 MiB of them are 65794 pieces of at most 255 bytes.
cases=(
    'bad @colour|1|sjis|@sun'
    'bad @colour|1|sjis|@foo'
    '@sat must not be same as @sun or @hol|1|sjis|@sat 1'
    '@sun must not be same as @sat|1|sjis|@sun 4'
    '@hol must not be same as @sat|2|sjis|@sat 2\n@hol 2'
    'bad @era|1|sjis|@era 89 1 令和'
    'bad @era|1|sjis|@era 119 13 令和'
    'bad @japan|1|sjis|@japan 2026'
    'bad @mark|1|sjis|@mark x'
    'bad @off|1|sjis|@off 1'
    'bad month|1|sjis|0 5'
    'bad month|1|sjis|jan 5'
    'missing date|1|sjis|11'
    'bad date|1|sjis|5 0'
    'bad year|1|sjis|5 5 0'
    'name too long|1|sjis|1 1 * 12345678901234567'
    'unknown SUSPEND|1|sjis|5 3 * 憲法記念日 x'
    'bad colour|1|sjis|5 3 * 憲法記念日 n 4'
    'bad character|1|utf-8|1 1 * café'
    'table too long; the rest is not read|65795|oversize|'
)
printed=()
mkdir -p "$work/table"
for case in "${cases[@]}"; do
    IFS='|' read -r message line kind text <<<"$case"
    table=$work/table/rovitab
    charset=sjis
    case $kind in
    utf-8) printf '%b\n' "$text" >"$table"; charset=utf-8 ;;
    sjis) printf '%b\n' "$text" | iconv -f UTF-8 -t CP932 >"$table" ;;
    oversize) printf '%b' "$text" >"$table" && truncate -s $((16 * 1024 * 1024 + 1)) "$table" ;;
    esac
    ROVI="$work/table" ROVI_CHARSET=$charset "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
    got=$(cat "$work/err")
    want="rovitab, line $line : $message."
    [ "$got" = "$want" ] || fail "table '$text' ($kind): rovi said '$got', expected '$want'"
    printed+=("$message")
done
rm -f "$work/table/rovitab"

# The page's Diagnostics list: the .B tags between ".SS Diagnostics" and the
# next heading, with roff's "\-" read as "-".
documented=$(sed -n '/^\.SS Diagnostics/,/^\.S[SH] [^D]/p' "$page" | grep -A1 '^\.TP' | sed -n 's/^\.B //p' | sed 's/\\-/-/g' | sort -u)
expected=$(printf '%s\n' "${printed[@]}" | sort -u)
[ -n "$documented" ] || fail "no diagnostics found in the page"
if [ "$documented" != "$expected" ]; then
    fail "the page's diagnostics differ from rovi's messages:
$(diff <(echo "$expected") <(echo "$documented") | sed -n 's/^</  printed, not documented:/p; s/^>/  documented, never printed:/p')"
fi

# The lines the Diagnostics section gives as forms (.BI, with the parts that
# vary in italics): each as rovi prints it, and no other.  A form reads as a
# pattern with its quoted parts as they stand and N, PATH and REASON as what
# fills them.
mkdir -p "$work/many" "$work/mem" "$work/full"
printf '0 0\n%.0s' $(seq 200) >"$work/many/rovitab"
ln -s /proc/self/mem "$work/mem/rovitab"  # a regular file whose reading fails
printf '5 1 * x n\n%.0s' $(seq 101) >"$work/full/rovitab"  # more than a calendar shows
ROVI="$work/many" "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
printed_forms=("$(tail -1 "$work/err")")
ROVI="$work/mem" "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
printed_forms+=("$(cat "$work/err")")
ROVI="$work/full" "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
printed_forms+=("$(cat "$work/err")")
documented_forms=$(sed -n '/^\.SS Diagnostics/,/^\.S[SH] [^D]/p' "$page" | grep -A1 '^\.TP' | sed -n 's/^\.BI //p')
[ "$(wc -l <<<"$documented_forms")" -eq ${#printed_forms[@]} ] ||
    fail "the page gives the forms '$documented_forms', rovi prints ${#printed_forms[@]} such lines"
for line in "${printed_forms[@]}"; do
    matched=
    while IFS= read -r form; do
        pattern=$(sed -e 's/[.]/[.]/g; s/" N "/[0-9]+/g; s/" PATH "/.+/g; s/" REASON$/.+/; s/"//g' -e 's/^/^/; s/$/$/' <<<"$form")
        grep -q -E "$pattern" <<<"$line" && matched=$form
    done <<<"$documented_forms"
    [ -n "$matched" ] || fail "rovi printed '$line', which no form in the page's Diagnostics gives"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures manual-page check(s) failed"
    exit 1
fi
echo "all manual-page checks passed"
