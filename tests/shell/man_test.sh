#!/usr/bin/env bash
# The manual pages, the English one and the Japanese one: each renders
# without a warning in both of Debian's formatters (the English one in the
# C locale too, as an ASCII terminal shows it), names the version being
# built and a calendar in its NAME line (which apropos finds once mandb has
# read the pages), quotes the usage text, documents exactly the options rovi
# takes, names every variable rovi reads, and lists exactly the set of table
# diagnostics rovi prints, word for word, with the forms of the lines about
# the table as a whole; the English page's examples print what it says.
# Usage: man_test.sh ROVI_BINARY SOURCE_DIR VERSION
set -u
rovi=$(realpath "$1")
source_dir=$(realpath "$2")
version=$3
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

for tool in mandoc man iconv mandb apropos; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (.ci/run installs it)"; exit 1; }
done

# Japanese pages are formatted and indexed in a Japanese locale.
locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8' ||
    { echo "the locale ja_JP.UTF-8 is missing (tools/test-deps test makes it)"; exit 1; }

# What rovi does, which the pages must say.

# The usage text, every line as rovi prints it.
"$rovi" -x >/dev/null 2>"$work/usage"
[ -s "$work/usage" ] || fail "rovi -x printed no usage text"

# The option letters rovi takes (any other is refused as an invalid
# option).  The directory holds an empty table, so that no run says it has
# none.
mkdir -p "$work/empty"
: >"$work/empty/rovitab"
taken=$(for letter in {a..z} {0..9}; do
    ROVI="$work/empty" "$rovi" "-$letter" 5 2019 >/dev/null 2>"$work/err" </dev/null
    grep -q "^rovi: invalid option -- '$letter'\$" "$work/err" || echo "$letter"
done | LC_ALL=C sort | tr -d '\n')

# The variables rovi looks up.
variables=$(grep -o 'getenv("[A-Za-z_]*")' "$source_dir/src/main.cpp" | sed 's/getenv("\(.*\)")/\1/' | sort -u)
[ -n "$variables" ] || fail "found no getenv calls in src/main.cpp"

# Each bad table, the line and message it must give.  Fields: message | line
# | table kind | table text (UTF-8, with \n between lines).  Kinds: sjis, the
# text converted to Shift-JIS; utf-8, the text as it is; mixed, the text as
# it is but for its last line, converted to Shift-JIS, as when a Shift-JIS
# line is pasted into a UTF-8 table; oversize, the text and then blanks up
# to one byte past the 16 MiB rovi reads.  Blanks end no line, so 16 MiB
# of them are 65794 pieces of at most 255 bytes.
cases=(
    'bad @colour|1|sjis|@sun'
    'bad @colour|1|sjis|@foo'
    '@sat must not be same as @sun or @hol|1|sjis|@sat 1'
    '@sun must not be same as @sat|1|sjis|@sun 4'
    '@hol must not be same as @sat|2|sjis|@sat 2\n@hol 2'
    'bad @era|1|sjis|@era 89 1 令和'
    'bad @era|1|sjis|@era 119 13 令和'
    'bad @japan|1|sjis|@japan 2026'
    'bad @bank|1|sjis|@bank 1'
    'bad @gov|1|sjis|@gov x'
    'bad @mark|1|sjis|@mark x'
    'bad @off|1|sjis|@off 1'
    'bad @place|1|sjis|@place 43.0621'
    'bad @place|1|sjis|@place 50 141.3544'
    'bad @place|1|sjis|@place 43.0621 160'
    'bad @place|1|sjis|@place +43.0621 141.3544'
    'bad @place|1|sjis|@place 43.0621 141.3544 x'
    'bad month|1|sjis|0 5'
    'bad month|1|sjis|jan 5'
    'missing date|1|sjis|11'
    'bad date|1|sjis|5 0'
    'bad year|1|sjis|5 5 0'
    'name too long|1|sjis|1 1 * 12345678901234567'
    'unknown SUSPEND|1|sjis|5 3 * 憲法記念日 x'
    'unknown SUSPEND|1|sjis|5 25 * 給料日 p'
    'unknown SUSPEND|2|sjis|@mark\n5 25 * 給料日 x'
    'bad colour|1|sjis|5 3 * 憲法記念日 n 4'
    'bad character|1|utf-8|1 1 * café'
    'bad character|1|sjis|1 1 * te\0st'
    'bad character|1|utf-8|1 1 * 元\0日'
    'bad character|2|sjis|1 1 * x\n\0'
    'bad month|2|sjis|1 1 * x\r0 5'
    'bad date|3|sjis|1 1 * x\r\n1 2\r5 0'
    'table too long; the rest is not read|65795|oversize|'
    'not UTF-8, so the table is read as Shift-JIS|3|mixed|1 1 * 元日\n1 2 * 正月\n1 4 * 仕事始め'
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
    mixed)
        { printf '%b\n' "$text" | sed '$d'
          printf '%b\n' "$text" | tail -n 1 | iconv -f UTF-8 -t CP932; } >"$table" ;;
    oversize) { printf '%b' "$text" && head -c $((16 * 1024 * 1024 + 1)) /dev/zero | tr '\0' ' '; } | head -c $((16 * 1024 * 1024 + 1)) >"$table" ;;
    esac
    ROVI="$work/table" ROVI_CHARSET=$charset "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
    got=$(cat "$work/err")
    want="rovitab, line $line : $message."
    [ "$got" = "$want" ] || fail "table '$text' ($kind): rovi said '$got', expected '$want'"
    printed+=("$message")
done
# After @mark the kinds p, f and m are taken, as the suspend field says.
for kind in p f m; do
    printf '@mark\n5 25 * pay %s\n' "$kind" >"$work/table/rovitab"
    ROVI="$work/table" "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
    [ -s "$work/err" ] && fail "kind $kind after @mark: rovi said '$(cat "$work/err")'"
done
# A 0x1A within the 16 MiB rovi reads ends the table there whole, however
# long the file, as the pages say: nothing is said of its length.
{ head -c $((16 * 1024 * 1024 - 1)) /dev/zero | tr '\0' ' ' && printf '\032 1 1 * more\n'; } >"$work/table/rovitab"
ROVI="$work/table" "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
[ -s "$work/err" ] && fail "a 0x1A as the last byte read: rovi said '$(cat "$work/err")'"
# A NUL byte in a comment is ignored, as the pages say.
printf '1 1 * x # a \0 b\n' >"$work/table/rovitab"
ROVI="$work/table" "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
[ -s "$work/err" ] && fail "a NUL byte in a comment: rovi said '$(cat "$work/err")'"
# The page's own @place line is taken without a word, and --version names
# the place it gives.
printf '@place 43.0621 141.3544\n' >"$work/table/rovitab"
ROVI="$work/table" "$rovi" --version >"$work/out" 2>"$work/err"
[ -s "$work/err" ] && fail "@place 43.0621 141.3544: rovi said '$(cat "$work/err")'"
grep -qx 'place: 43.062100 N, 141.354400 E' "$work/out" ||
    fail "@place 43.0621 141.3544: rovi --version printed '$(cat "$work/out")'"
rm -f "$work/table/rovitab"

# The lines the Diagnostics section gives as forms (.BI, with the parts that
# vary in italics): each as rovi prints it, and no other.  A form reads as a
# pattern with its quoted parts as they stand and N, PATH and REASON as what
# fills them.
mkdir -p "$work/many" "$work/mem" "$work/full" "$work/big"
printf '0 0\n%.0s' $(seq 200) >"$work/many/rovitab"
ln -s /proc/self/mem "$work/mem/rovitab"  # on proc, so no table: "not a regular file"
printf '5 1 * x n\n%.0s' $(seq 101) >"$work/full/rovitab"  # more than a calendar shows
ROVI="$work/many" "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
printed_forms=("$(tail -1 "$work/err")")
ROVI="$work/mem" "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
printed_forms+=("$(cat "$work/err")")
ROVI="$work/full" "$rovi" -d 5 2019 >/dev/null 2>"$work/err"
printed_forms+=("$(cat "$work/err")")
# A table of 16 MiB in 10,000 KiB of address space, too little for its
# bytes.  A sanitizer build reserves more address space than any limit
# leaves, so there the line is left to the release build's run (and to
# limits_test.sh), and counted as a form rovi prints.
unchecked_forms=0
if LC_ALL=C grep -q -a -F __asan_init "$rovi"; then
    echo "SKIP: out of memory: a sanitizer build cannot run in 10,000 KiB"
    unchecked_forms=1
else
    head -c $((16 * 1024 * 1024)) /dev/zero | tr '\0' ' ' >"$work/big/rovitab"
    (ulimit -v 10000 && exec env ROVI="$work/big" "$rovi" -d 5 2019) >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] && [ ! -s "$work/out" ] ||
        fail "a table of 16 MiB in 10,000 KiB: status $status, $(wc -c <"$work/out") bytes out"
    printed_forms+=("$(cat "$work/err")")
    rm -f "$work/big/rovitab"
fi

# check_page PAGE LOCALE NAME_WORD OPTIONS ENVIRONMENT DIAGNOSTICS TABLE
# IZUMO: the checks of one page, whose sections have those names, and which
# names Izumo's October as IZUMO.
check_page() {
    local page=$1 locale=$2 word=$3 options=$4 environment=$5 diagnostics=$6 table=$7 izumo=$8
    local name=${page#"$source_dir/"} render_locale status

    # mandoc's lint reports style faults too, and exits 0 only without any.
    mandoc -Tlint "$page" >"$work/lint" 2>&1 || fail "$name: mandoc -Tlint: $(cat "$work/lint")"
    [ -s "$work/lint" ] && fail "$name: mandoc -Tlint printed: $(cat "$work/lint")"

    # groff through man-db, as `man rovi` shows it on a UTF-8 terminal, in
    # the page's locale and in C.UTF-8.
    for render_locale in "$locale" C.UTF-8; do
        LC_ALL=$render_locale MANWIDTH=80 man --warnings -l "$page" >"$work/rendered" 2>"$work/warnings"
        status=$?
        [ "$status" -eq 0 ] || fail "$name: man -l in $render_locale exited with status $status"
        [ -s "$work/warnings" ] && fail "$name: man --warnings in $render_locale: $(head -5 "$work/warnings")"
    done
    LC_ALL=$locale MANWIDTH=80 man -l "$page" 2>/dev/null >"$work/rendered"
    grep -q "$table" "$work/rendered" || fail "$name: man -l rendered no section '$table'"
    grep -q "$izumo" "$work/rendered" || fail "$name: man -l lost the text of -i ($izumo)"

    grep -q "^\.TH ROVI 1 [^ ]* \"rovi $version\"" "$page" || fail "$name: the .TH line does not name rovi $version: $(grep '^\.TH' "$page")"
    # The NAME line names a calendar, in one line, as mandb reads it.
    sed -n '/^\.SH /{n;p;q}' "$page" | grep -q "^rovi \\\\- .*$word" ||
        fail "$name: the NAME line does not name a $word: $(sed -n '/^\.SH /{n;p;q}' "$page")"

    # The usage text, every line as rovi prints it, is quoted in the page.
    sed 's/^ *//' "$work/rendered" >"$work/rendered-lines"
    local usage
    while IFS= read -r usage; do
        usage=$(sed 's/^ *//' <<<"$usage")
        grep -qxF "$usage" "$work/rendered-lines" || fail "$name: the page does not quote the usage line '$usage'"
    done <"$work/usage"

    # roff source of one section (.SH NAME up to the next .SH).
    section() { sed -n "/^\.SH $1\$/,/^\.SH /p" "$page" | sed '$d'; }

    # The option letters rovi takes are those the page's options section
    # gives a paragraph of its own.
    local documented_letters
    documented_letters=$(section "$options" | grep -A1 '^\.TP' | sed -n 's/^\.B[IR]* \\-\([a-z0-9]\).*/\1/p' | LC_ALL=C sort -u | tr -d '\n')
    [ "$taken" = "$documented_letters" ] || fail "$name: rovi takes the option letters '$taken', the page documents '$documented_letters'"

    # The word options (--help, --version, --color=) are those of the
    # paragraphs' tags; each is answered, --help and --version on standard
    # output with status 0, --color with a value.
    local words documented_words
    words=$(section "$options" | grep -A1 '^\.TP' | grep -o '\\-\\-[a-z]*=\?' | sed 's/\\-/-/g' | LC_ALL=C sort -u | tr '\n' ' ')
    [ "$words" = "--color= --help --version " ] || fail "$name: the options section documents the words '$words'"
    section "$options" | grep -qF '\-\-colour=' || fail "$name: the options section does not give --colour="
    for word in $words; do
        case $word in *=) word+=auto ;; esac
        ROVI="$work/empty" "$rovi" "$word" >"$work/out" 2>"$work/err"
        status=$?
        [ "$status" -eq 0 ] && [ -s "$work/out" ] && [ ! -s "$work/err" ] ||
            fail "$name: rovi $word: status $status, $(wc -c <"$work/out") bytes out, standard error '$(head -c 200 "$work/err")'"
    done

    # Every variable rovi looks up has an entry under the environment.
    local described variable
    described=$(section "$environment" | grep -A1 '^\.TP' | sed -n 's/^\.BR* //p' | tr -d '",' | tr ' ' '\n')
    for variable in $variables; do
        grep -qxF "$variable" <<<"$described" || fail "$name: the environment section does not describe $variable, which rovi reads"
    done

    # The Diagnostics list: the .B tags between its heading and the next,
    # with roff's "\-" read as "-".
    local list documented expected
    list=$(sed -n "/^\.SS $diagnostics/,/^\.S[SH] /p" "$page" | sed '1d')
    documented=$(grep -A1 '^\.TP' <<<"$list" | sed -n 's/^\.B //p' | sed 's/\\-/-/g' | sort -u)
    expected=$(printf '%s\n' "${printed[@]}" | sort -u)
    [ -n "$documented" ] || fail "$name: no diagnostics found in the page"
    if [ "$documented" != "$expected" ]; then
        fail "$name: the page's diagnostics differ from rovi's messages:
$(diff <(echo "$expected") <(echo "$documented") | sed -n 's/^</  printed, not documented:/p; s/^>/  documented, never printed:/p')"
    fi

    # The lines the Diagnostics section gives as forms (.BI, with the parts
    # that vary in italics): each as rovi prints it, and no other.  A form
    # reads as a pattern with its quoted parts as they stand and N, PATH
    # and REASON as what fills them.
    local documented_forms line matched form pattern
    documented_forms=$(grep -A1 '^\.TP' <<<"$list" | sed -n 's/^\.BI //p')
    [ "$(wc -l <<<"$documented_forms")" -eq $((${#printed_forms[@]} + unchecked_forms)) ] ||
        fail "$name: the page gives the forms '$documented_forms', rovi prints $((${#printed_forms[@]} + unchecked_forms)) such lines"
    for line in "${printed_forms[@]}"; do
        matched=
        while IFS= read -r form; do
            pattern=$(sed -e 's/[.]/[.]/g; s/" N "/[0-9]+/g; s/" PATH "/.+/g; s/" REASON$/.+/; s/"//g' -e 's/^/^/; s/$/$/' <<<"$form")
            grep -q -E "$pattern" <<<"$line" && matched=$form
        done <<<"$documented_forms"
        [ -n "$matched" ] || fail "$name: rovi printed '$line', which no form in the page's Diagnostics gives"
    done
}

check_page "$source_dir/man/rovi.1" C.UTF-8 calendar OPTIONS ENVIRONMENT Diagnostics 'THE HOLIDAY TABLE' kamiarizuki
check_page "$source_dir/man/ja/man1/rovi.1" ja_JP.UTF-8 カレンダー オプション 環境変数 診断メッセージ 祝日表 神有月

# The English page reads on an ASCII terminal: in the C locale groff can
# show every character of it, and man says nothing on standard error.  (It
# writes the Japanese forms romanized and leaves the kanji to the Japanese
# page.)
LANG=C MANWIDTH=80 man -l "$source_dir/man/rovi.1" 2>"$work/warnings" >"$work/rendered"
[ -s "$work/warnings" ] &&
    fail "man/rovi.1: man -l in the C locale wrote $(wc -l <"$work/warnings") line(s) on standard error: $(head -3 "$work/warnings")"
[ -s "$work/rendered" ] || fail "man/rovi.1: man -l in the C locale rendered nothing"

# Each example of the English page's EXAMPLES that "Prints" a line prints
# it, with the system table of the tree: the command after .TP, the words
# in bold after "Prints", the roff escapes and the closing punctuation
# taken off.
mkdir -p "$work/bin"
ln -s "$rovi" "$work/bin/rovi"
unroff() { sed -e 's/^\.BR* //; s/\\-/-/g; s/\\(dq/"/g; s/^"\(.*\)"$/\1/'; }
examples=0
while IFS=$'\t' read -r command printed; do
    command=$(unroff <<<"$command")
    printed=$(unroff <<<"$printed" | sed 's/ *[,:.]$//')
    examples=$((examples + 1))
    got=$(cd "$work" && PATH="$work/bin:$PATH" ROVI="$source_dir/data" sh -c "$command" 2>&1)
    [ "$got" = "$printed" ] || fail "EXAMPLES: '$command' prints '$got', the page says '$printed'"
done < <(sed -n '/^\.SH EXAMPLES$/,/^\.SH /p' "$source_dir/man/rovi.1" | awk '
    prev == ".TP" && /^\.B / { command = $0; want = 0 }
    want == 1 { print command "\t" $0; want = 0 }
    $0 == "Prints" && command != "" { want = 1 }
    { prev = $0 }')
[ "$examples" -ge 6 ] || fail "found $examples examples that print a line, expected at least 6"

# apropos finds both once mandb has indexed them where they are installed:
# the English page under man1, the Japanese one under ja/man1, which man
# reads in a Japanese locale.
mkdir -p "$work/man/man1" "$work/man/ja/man1"
gzip -9nc "$source_dir/man/rovi.1" >"$work/man/man1/rovi.1.gz"
gzip -9nc "$source_dir/man/ja/man1/rovi.1" >"$work/man/ja/man1/rovi.1.gz"
mandb -q "$work/man" >"$work/mandb" 2>&1 || fail "mandb: $(head -3 "$work/mandb")"
found=$(MANPATH="$work/man" LC_ALL=C.UTF-8 apropos calendar 2>&1)
grep -q '^rovi (1) *- calendar' <<<"$found" || fail "apropos calendar does not find rovi: '$found'"
found=$(MANPATH="$work/man" LC_ALL=ja_JP.UTF-8 apropos カレンダー 2>&1)
grep -q '^rovi (1) *- .*カレンダー' <<<"$found" || fail "apropos カレンダー does not find rovi: '$found'"

if [ "$failures" -gt 0 ]; then
    echo "$failures manual-page check(s) failed"
    exit 1
fi
echo "all manual-page checks passed"
