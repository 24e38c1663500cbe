#!/usr/bin/env bash
# --color on a real terminal: the built rovi with a pseudo-terminal as its
# standard output, or a pipe, against TERM and NO_COLOR; each case writes
# the colour calendar or exactly the plain one of -d.
# Usage: colour_terminal_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"
command -v python3 >/dev/null || { echo "python3 is not installed (Debian package python3)"; exit 1; }

through_pipe() { "$@" | cat; return "${PIPESTATUS[0]}"; }

export ROVI="$tests/../data"
"$rovi" 5 2026 >colour.out
"$rovi" -d 5 2026 >plain.out
grep -q $'\e\\[' colour.out || fail "the colour calendar holds no escape"
grep -q $'\e' plain.out && fail "the plain calendar holds an escape"

# WHEN (- for none) | where | TERM (- for unset) | NO_COLOR | expected
cases=(
    "-|terminal|xterm|-|colour"
    "-|pipe|xterm|-|colour"
    "-|terminal|-|-|colour"
    "-|terminal|dumb|-|plain"
    "-|pipe|dumb|-|plain"
    "-|terminal|xterm|1|plain"
    "always|terminal|dumb|-|colour"
    "always|pipe|xterm|-|colour"
    "always|terminal|xterm|1|plain"
    "never|terminal|xterm|-|plain"
    "never|pipe|-|-|plain"
    "auto|terminal|xterm|-|colour"
    "auto|terminal|-|-|colour"
    "auto|pipe|xterm|-|plain"
    "auto|terminal|dumb|-|plain"
    "auto|terminal|xterm|1|plain"
    "AUTO|pipe|xterm|-|plain"
)
for case in "${cases[@]}"; do
    IFS='|' read -r when where term no_color want <<<"$case"
    args=(5 2026)
    [ "$when" = - ] || args=(--color="$when" "${args[@]}")
    vars=(-u TERM -u NO_COLOR)
    [ "$term" = - ] || vars+=(TERM="$term")
    [ "$no_color" = - ] || vars+=(NO_COLOR="$no_color")
    what="--color=$when into a $where, TERM=$term, NO_COLOR=$no_color"
    if [ "$where" = terminal ]; then
        check "$what" 0 on_terminal env -u LC_ALL -u LC_CTYPE LANG=C env "${vars[@]}" "$rovi" "${args[@]}"
    else
        check "$what" 0 through_pipe env "${vars[@]}" "$rovi" "${args[@]}"
    fi
    same_output "$what" "$want.out"
done

# Into a file --color=auto is plain too, and a bad WHEN is a usage error.
check "--color=auto into a file" 0 env TERM=xterm "$rovi" --color=auto 5 2026
same_output "--color=auto into a file" plain.out
check "--color=bad" 1 on_terminal env -u LC_ALL -u LC_CTYPE LANG=C "$rovi" --color=bad 5 2026
[ -s out ] && fail "--color=bad: something was written to standard output"
grep -q '^usage : ' err || fail "--color=bad: no usage text"
check "--color=bad beside -q" 2 "$rovi" --color=bad -q2026-05-06

finish colour-terminal
